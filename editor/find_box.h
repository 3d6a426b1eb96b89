#pragma once

#include "editor/prompt_box.h"
#include "forms/label.h"
#include "forms/text_box.h"

#include <functional>

namespace nirb::editor {

// The small find box over the editor's window: a field name, or a part of one, to go to. Return looks for
// it, Escape closes the box; when no field matches the box stays open and says so.
class FindBox : public PromptBox {
    Q_OBJECT
public:
    inline static const QString kNoMatch = QStringLiteral("No field name contains this text.");

    explicit FindBox(forms::Form& editorWindow);

    // Shows the box over the editor's window with text in it, selected, and the focus there.
    void open(const QString& text);
    // What Return runs with the text; true when a row was found (the box then closes).
    void setOnFind(std::function<bool(const QString&)> onFind) { m_onFind = std::move(onFind); }
    // Says that nothing matches the text, until it is changed.
    void showNoMatch() { m_noMatchLabel.setVisible(true); }
    bool showsNoMatch() const { return m_noMatchLabel.visible(); }

    forms::TextBox& textBox() { return nameBox(); }
    const forms::Label& noMatchLabel() const { return m_noMatchLabel; }

protected:
    void onKeyDown(int keyCode, int shift) override;

private:
    forms::Label m_noMatchLabel{*this, nullptr, kNoMatch};
    std::function<bool(const QString&)> m_onFind;
};

} // namespace nirb::editor
