#pragma once

#include "core/catalog.h"
#include "core/mod_units.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;

namespace nirb::editor {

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

    // catalog is copied: the reading checks each unit against it while the window's catalog may change.
    void start(const QString& folder, const core::Catalog& catalog);
    // Stops the reading under way, if any, and waits for its threads; finished() is not emitted for it.
    void cancel();
    bool isRunning() const { return m_thread != nullptr; }

signals:
    void progress(qsizetype done, qsizetype total);
    // The units are the receiver's to change (a unit read again in place).
    void finished(std::shared_ptr<nirb::core::ModUnits> units);

private:
    void stopThread();

    QThread* m_thread = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    // Tells results of a reading that was stopped from the current one's.
    quint64 m_generation = 0;
};

} // namespace nirb::editor
