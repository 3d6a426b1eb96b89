/*
 * Wraps one string list model in a shared pointer, so every copy of a ChoiceList offers the same
 * entries.
 */
#include "forms/choice_list.h"

#include <QStringListModel>

namespace nirb::forms {

ChoiceList::ChoiceList() : m_model(std::make_shared<QStringListModel>()) {}

ChoiceList::ChoiceList(const QStringList& entries) : m_model(std::make_shared<QStringListModel>(entries)) {}

int ChoiceList::count() const {
    return m_model->rowCount();
}

QString ChoiceList::at(int index) const {
    // An index outside the rows gives an invalid model index, so an empty string.
    return m_model->data(m_model->index(index)).toString();
}

} // namespace nirb::forms
