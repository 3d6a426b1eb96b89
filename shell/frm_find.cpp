#include "shell/frm_find.h"

namespace nirb::shell {

namespace {
constexpr int kKeyReturn = 13;
constexpr int kKeyEscape = 27;
} // namespace

frmFind::frmFind(forms::Form& mainWindow) : forms::Form(&mainWindow, Qt::Tool), m_mainWindow(mainWindow) {
    setCaption(QStringLiteral("Find"));
    setKeyPreview(true);
    setInnerSize(4200, 930);
    setFixedSize(size());
    lblFind.move(120, 165);
    txtFind.move(1200, 120, 2880, 285);
    lblNoMatch.move(120, 555);
    lblNoMatch.setVisible(false);
    // Typing again after a miss starts a new search: the message no longer applies.
    txtFind.setOnEdited([this](const QString&, forms::EditKind) { lblNoMatch.setVisible(false); });
}

void frmFind::open(const QString& text) {
    txtFind.setText(text);
    lblNoMatch.setVisible(false);
    if (!isLoaded()) {
        // Near the top right corner of the main window, where it covers the fewest rows.
        const float left = m_mainWindow.windowLeft() + m_mainWindow.windowWidth() - windowWidth() - 300;
        setWindowBounds(left, m_mainWindow.windowTop() + 900, windowWidth(), windowHeight());
    }
    showForm();
    raise();
    activateWindow();
    txtFind.setFocus();
    txtFind.selectAll();
}

void frmFind::Form_KeyDown(int keyCode, int shift) {
    Q_UNUSED(shift);
    if (keyCode == kKeyEscape) {
        unload();
    } else if (keyCode == kKeyReturn) {
        const bool found = m_onFind && m_onFind(txtFind.text());
        lblNoMatch.setVisible(!found);
    }
}

} // namespace nirb::shell
