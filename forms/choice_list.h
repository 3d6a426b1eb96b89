#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QStringListModel;

namespace nirb::forms {

// The entries of a drop-down list, shared by every choice box that offers them.
class ChoiceList {
public:
    ChoiceList();
    explicit ChoiceList(const QStringList& entries);
    int count() const;
    QString at(int index) const;
    bool isEmpty() const { return count() == 0; }
    QStringListModel* model() const { return m_model.get(); }

private:
    std::shared_ptr<QStringListModel> m_model;
};

} // namespace nirb::forms
