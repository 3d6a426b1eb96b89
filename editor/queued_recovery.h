#pragma once

#include <QObject>

#include <functional>

namespace nirb::editor {

// Runs the window's clean-up after a command that ran out of memory, two turns of the event loop later:
// the boxes put back what they held on the next turn, and the clean-up looks at what they hold then.
//
// Asking for it takes no memory of the program's own: memory may be gone for good, and a clean-up that
// could not even be asked for would leave the window as the stopped command left it. The turns are posted
// by the name of a method of this object, which Qt's own code turns into events; should Qt not manage
// that either, nothing is posted and the next command's own work puts the window right.
class QueuedRecovery : public QObject {
    Q_OBJECT

public:
    explicit QueuedRecovery(std::function<void()> work) : m_work(std::move(work)) {}
    Q_DISABLE_COPY_MOVE(QueuedRecovery)

    // Asks for the clean-up; once only while one is on its way.
    void schedule() noexcept;
    bool isScheduled() const { return m_scheduled; }

private:
    Q_INVOKABLE void nextTurn();
    Q_INVOKABLE void run();

    std::function<void()> m_work;
    bool m_scheduled = false;
};

} // namespace nirb::editor
