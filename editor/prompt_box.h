#pragma once

#include "forms/form.h"
#include "forms/label.h"
#include "forms/text_box.h"

namespace nirb::editor {

// A small box over the editor's window that asks for a field name: the Find and Add Field boxes. It opens
// near the top right corner of the editor's window, where it covers the fewest rows, and keeps its place
// while it stays open.
class PromptBox : public forms::Form {
    Q_OBJECT
public:
    static constexpr int kKeyReturn = 13;
    static constexpr int kKeyEscape = 27;

    // height: the inner height in twips, for what the box shows below its name box; prompt: what the
    // label before the name box says.
    PromptBox(forms::Form& editorWindow, const QString& caption, float height,
              const QString& prompt = QStringLiteral("Field name:"));

protected:
    forms::TextBox& nameBox() { return m_nameBox; }
    forms::Form& editorWindow() { return m_editorWindow; }
    // Shows the box with the focus in its name box.
    void showOverEditor();

private:
    forms::Form& m_editorWindow;
    forms::Label m_promptLabel;
    forms::TextBox m_nameBox{*this, nullptr, QString()};
};

} // namespace nirb::editor
