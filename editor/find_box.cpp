#include "editor/find_box.h"

namespace nirb::editor {

namespace {
constexpr int kKeyReturn = 13;
constexpr int kKeyEscape = 27;
} // namespace

FindBox::FindBox(forms::Form& editorWindow)
    : forms::Form(&editorWindow, Qt::Tool), m_editorWindow(editorWindow) {
    setCaption(QStringLiteral("Find"));
    setKeyPreview(true);
    setInnerSize(4200, 930);
    setFixedSize(size());
    m_promptLabel.move(120, 165);
    m_textBox.move(1200, 120, 2880, 285);
    m_noMatchLabel.move(120, 555);
    m_noMatchLabel.setVisible(false);
    // Typing again after a miss starts a new search: the message no longer applies.
    m_textBox.setOnEdited([this](const QString&, forms::EditKind) { m_noMatchLabel.setVisible(false); });
}

void FindBox::open(const QString& text) {
    m_textBox.setText(text);
    m_noMatchLabel.setVisible(false);
    if (!isLoaded()) {
        // Near the top right corner of the editor's window, where it covers the fewest rows.
        const float left = m_editorWindow.windowLeft() + m_editorWindow.windowWidth() - windowWidth() - 300;
        setWindowBounds(left, m_editorWindow.windowTop() + 900, windowWidth(), windowHeight());
    }
    showForm();
    raise();
    activateWindow();
    m_textBox.setFocus();
    m_textBox.selectAll();
}

void FindBox::onKeyDown(int keyCode, int shift) {
    Q_UNUSED(shift);
    if (keyCode == kKeyEscape) {
        unload();
    } else if (keyCode == kKeyReturn) {
        const bool found = m_onFind && m_onFind(m_textBox.text());
        m_noMatchLabel.setVisible(!found);
    }
}

} // namespace nirb::editor
