#pragma once

#include "forms/control.h"
#include "forms/form.h"

#include <QtGlobal>

#include "forms/member_storage.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

namespace nirb::forms {

// Controls that repeat, indexed from 0. Member 0 is there for the array's whole life; further members are
// made, one at a time, at the index equal to the count, each like member 0 and hidden, and are removed
// from the end, one at a time, or all together.
//
// Because they only ever leave from the end, members 1 and up live side by side in blocks of the array's own
// instead of one heap allocation each: a unit of tens of thousands of rows is then made, laid out and
// removed by walking memory in order, and the next unit's members take the same blocks.
template <class T> class ControlArray {
public:
    explicit ControlArray(std::unique_ptr<T> first) : m_first(std::move(first)) {
        m_members.push_back(m_first.get());
    }
    ~ControlArray() { removeAllButFirst(); }
    Q_DISABLE_COPY_MOVE(ControlArray)

    int count() const { return static_cast<int>(m_members.size()); }
    T& operator()(int index) const { return *m_members[static_cast<std::size_t>(index)]; }
    // The index of member, or -1 when it is not a member of this array.
    int indexOf(const Control* member) const {
        const auto found = std::find(m_members.begin(), m_members.end(), member);
        return found == m_members.end() ? -1 : static_cast<int>(found - m_members.begin());
    }

    // Makes the next member, at index count(), and returns it.
    T& create() {
        // The slot first, so that a member once made always has its place in the array; a member that
        // could not be made leaves no empty slot behind.
        m_members.push_back(nullptr);
        try {
            m_members.back() = T::createLike(*m_first, m_storage.allocate(sizeof(T), alignof(T)));
        } catch (...) {
            m_members.pop_back();
            throw;
        }
        return *m_members.back();
    }

    // Removes the member at index count() - 1; member 0 stays as it is (nothing happens with only it left).
    void removeLast() noexcept {
        if (m_members.size() < 2)
            return;
        T* last = m_members.back();
        m_members.pop_back();
        last->~T();
        m_storage.releaseLast(last, sizeof(T));
    }

    // Removes members 1 to count() - 1, in ascending order; member 0 stays as it is.
    void removeAllButFirst() noexcept {
        if (m_members.size() < 2)
            return;
        // They leave the tab order together, in one pass, however many they are. Nothing here allocates:
        // the array's destructor comes this way.
        m_first->form().tabOrder().removeAll(std::span(m_members).subspan(1));
        for (std::size_t i = 1; i < m_members.size(); ++i)
            m_members[i]->~T();
        m_members.resize(1);
        m_storage.rewind();
    }

private:
    std::unique_ptr<T> m_first;
    std::vector<T*> m_members;
    MemberStorage m_storage{64 * sizeof(T)};
};

} // namespace nirb::forms
