#pragma once

#include "core/catalog.h"
#include "core/mod_units.h"

#include "core/unit_checker.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace nirb::mod {

// Reads every unit of a mod folder off the window's thread, so that the window answers while a mod of
// thousands of units is read: a thread of its own runs the reading, which shares the files out between
// itself and the reader's further threads (core::readModUnits). Reports its progress and can be stopped.
// One reading at a time: starting another stops the one before, whose result is dropped.
class ModScan : public QObject {
    Q_OBJECT
public:
    explicit ModScan(QObject* parent = nullptr);
    ~ModScan() override;
    Q_DISABLE_COPY_MOVE(ModScan)

    // What reads the mod's units on the reading thread: core::readModUnits, unless a test puts another.
    using Reader = std::function<core::ModUnits(const std::string& folder, core::CheckCatalog& catalog,
                                                const core::ModReadControl& control)>;
    void setReader(Reader reader) { m_reader = std::move(reader); }

    // catalog is copied: the reading checks each unit against it while the window's catalog may change.
    void start(const QString& folder, const core::Catalog& catalog);
    // Stops the reading under way, if any, and waits for its threads; finished() is not emitted for it.
    void cancel();
    bool isRunning() const { return m_thread != nullptr; }

signals:
    void progress(qsizetype done, qsizetype total);
    // The units are the receiver's to change (a unit read again in place).
    void finished(std::shared_ptr<nirb::core::ModUnits> units);
    // The reading ended without its units: memory ran out on its thread. reason says so to the user.
    void failed(const QString& reason);

private:
    void stopThread();
    // The reading itself, on the reading thread; self is told the result.
    static void read(ModScan* self, const std::shared_ptr<std::atomic<bool>>& cancel, quint64 generation,
                     const std::string& path, const core::Catalog& catalog, const Reader& reader);

    Reader m_reader;
    QThread* m_thread = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    // Tells results of a reading that was stopped from the current one's.
    quint64 m_generation = 0;
};

} // namespace nirb::mod
