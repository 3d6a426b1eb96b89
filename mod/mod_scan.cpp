#include "mod/mod_scan.h"

#include "core/unit_checker.h"

#include <QFile>
#include <QThread>

namespace nirb::mod {

ModScan::ModScan(QObject* parent) : QObject(parent), m_reader(&core::readModUnits) {}

ModScan::~ModScan() {
    stopThread();
}

void ModScan::start(const QString& folder, const core::Catalog& catalog) {
    stopThread();
    const quint64 generation = ++m_generation;
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_cancel = cancel;
    // This outlives the thread (its destructor waits for it), and calls queued to it are dropped once it is
    // gone.
    ModScan* self = this;
    const std::string path = QFile::encodeName(folder).toStdString();
    m_thread = QThread::create([self, cancel, generation, path, catalog, reader = m_reader] {
        // Running out of memory here would end the program, as an exception leaving a thread does; it ends
        // the reading instead, and the window keeps what it shows.
        try {
            read(self, cancel, generation, path, catalog, reader);
        } catch (const std::bad_alloc&) {
            QMetaObject::invokeMethod(
                self,
                [self, generation] {
                    if (self->m_generation != generation)
                        return;
                    self->stopThread();
                    emit self->failed(tr("The mod could not be read: there is not enough memory."));
                },
                Qt::QueuedConnection);
        }
    });
    m_thread->start();
}

void ModScan::read(ModScan* self, const std::shared_ptr<std::atomic<bool>>& cancel, quint64 generation,
                   const std::string& path, const core::Catalog& catalog, const Reader& reader) {
    core::CheckCatalog checkCatalog(catalog);
    core::ModReadControl control;
    control.cancel = cancel.get();
    // Progress at most about a hundred times over a reading: each report crosses to the window's
    // thread, and 20,000 of them would keep it busy for nothing.
    control.progress = [self, generation](std::size_t done, std::size_t total) {
        const std::size_t step = total / 100 + 1;
        if (done % step != 0 && done != total)
            return;
        QMetaObject::invokeMethod(
            self,
            [self, generation, done, total] {
                if (self->m_generation == generation)
                    emit self->progress(qsizetype(done), qsizetype(total));
            },
            Qt::QueuedConnection);
    };
    auto units = std::make_shared<core::ModUnits>(reader(path, checkCatalog, control));
    if (units->cancelled)
        return;
    QMetaObject::invokeMethod(
        self,
        [self, generation, units] {
            if (self->m_generation != generation)
                return;
            self->stopThread();
            emit self->finished(units);
        },
        Qt::QueuedConnection);
}

void ModScan::cancel() {
    ++m_generation;
    stopThread();
}

void ModScan::stopThread() {
    if (!m_thread)
        return;
    if (m_cancel)
        m_cancel->store(true);
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_cancel.reset();
}

} // namespace nirb::mod
