#include "editor/queued_recovery.h"

#include <new>

namespace nirb::editor {

void QueuedRecovery::schedule() noexcept {
    if (m_scheduled)
        return;
    try {
        m_scheduled = QMetaObject::invokeMethod(this, "nextTurn", Qt::QueuedConnection);
    } catch (const std::bad_alloc&) {
        m_scheduled = false;
    }
}

void QueuedRecovery::nextTurn() {
    try {
        m_scheduled = QMetaObject::invokeMethod(this, "run", Qt::QueuedConnection);
    } catch (const std::bad_alloc&) {
        m_scheduled = false;
    }
}

void QueuedRecovery::run() {
    m_scheduled = false;
    // The clean-up runs straight from the event loop: should it run out of memory in turn, it stops there
    // without a word, as the user was told once already.
    try {
        if (m_work)
            m_work();
    } catch (const std::bad_alloc&) {
    }
}

} // namespace nirb::editor
