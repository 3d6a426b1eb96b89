#pragma once

#include "editor/prompt_box.h"
#include "forms/text_box.h"
#include "forms/text_completion.h"

#include <functional>
#include <memory>

namespace nirb::editor {

// The small Add Field box over the editor's window: a field name, completed from the catalog as it is
// typed. Return adds the field (a completion highlighted in the list is the name taken), Escape closes the
// box.
class AddFieldBox : public PromptBox {
    Q_OBJECT
public:
    explicit AddFieldBox(forms::Form& editorWindow);
    ~AddFieldBox() override;

    // The names offered, each with its tooltip; set once, before the box first opens.
    void setCatalogNames(const QStringList& names, const QStringList& toolTips);
    // Shows the box over the editor's window, empty, with the focus in it.
    void open();
    // What Return runs with the name; true when the box may close.
    void setOnAdd(std::function<bool(const QString&)> onAdd) { m_onAdd = std::move(onAdd); }

    using PromptBox::nameBox;

protected:
    void onKeyDown(int keyCode, int shift) override;

private:
    // Return: adds the highlighted completion, or else the name typed.
    void accept();

    std::unique_ptr<forms::TextCompletion> m_completion;
    std::function<bool(const QString&)> m_onAdd;
};

} // namespace nirb::editor
