#pragma once

#include "forms/control.h"
#include "forms/form.h"

#include <QtGlobal>

#include <memory>
#include <vector>

namespace nirb::forms {

// Controls that repeat, indexed from 0. Member 0 is there for the array's whole life; further members are
// made, one at a time, at the index equal to the count, each like member 0 and hidden, and are removed
// only all together.
template <class T> class ControlArray {
public:
    explicit ControlArray(std::unique_ptr<T> first) { m_members.push_back(std::move(first)); }
    ~ControlArray() { removeAllButFirst(); }
    Q_DISABLE_COPY_MOVE(ControlArray)

    int count() const { return static_cast<int>(m_members.size()); }
    T& operator()(int index) const { return *m_members[static_cast<std::size_t>(index)]; }

    // Makes the next member, at index count(), and returns it.
    T& create() {
        m_members.push_back(T::createLike(*m_members.front()));
        return *m_members.back();
    }

    // Removes members 1 to count() - 1, in ascending order; member 0 stays as it is.
    void removeAllButFirst() {
        if (m_members.size() < 2)
            return;
        // They leave the tab order together, in one pass, however many they are.
        std::vector<Control*> leaving;
        leaving.reserve(m_members.size() - 1);
        for (std::size_t i = 1; i < m_members.size(); ++i)
            leaving.push_back(m_members[i].get());
        m_members.front()->form().tabOrder().removeAll(leaving);
        for (std::size_t i = 1; i < m_members.size(); ++i)
            m_members[i].reset();
        m_members.resize(1);
    }

private:
    std::vector<std::unique_ptr<T>> m_members;
};

} // namespace nirb::forms
