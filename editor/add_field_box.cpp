#include "editor/add_field_box.h"

namespace nirb::editor {

namespace {
constexpr int kKeyReturn = 13;
constexpr int kKeyEscape = 27;
} // namespace

AddFieldBox::AddFieldBox(forms::Form& editorWindow)
    : forms::Form(&editorWindow, Qt::Tool), m_editorWindow(editorWindow) {
    setCaption(QStringLiteral("Add Field"));
    setKeyPreview(true);
    setInnerSize(4200, 530);
    setFixedSize(size());
    m_promptLabel.move(120, 165);
    m_nameBox.move(1200, 120, 2880, 285);
}

AddFieldBox::~AddFieldBox() = default;

void AddFieldBox::setCatalogNames(const QStringList& names, const QStringList& toolTips) {
    m_completion.reset();
    m_completion = std::make_unique<forms::TextCompletion>(m_nameBox, names, toolTips);
    m_completion->setOnReturn([this] { runCommand([this] { accept(); }); });
}

void AddFieldBox::open() {
    m_nameBox.setText(QString());
    if (!isLoaded()) {
        // Near the top right corner of the editor's window, where it covers the fewest rows.
        const float left = m_editorWindow.windowLeft() + m_editorWindow.windowWidth() - windowWidth() - 300;
        setWindowBounds(left, m_editorWindow.windowTop() + 900, windowWidth(), windowHeight());
    }
    showForm();
    raise();
    activateWindow();
    m_nameBox.setFocus();
}

void AddFieldBox::onKeyDown(int keyCode, int shift) {
    Q_UNUSED(shift);
    if (keyCode == kKeyEscape) {
        // Escape in the open list only closes the list.
        if (m_completion == nullptr || !m_completion->isOpen())
            unload();
    } else if (keyCode == kKeyReturn) {
        accept();
    }
}

void AddFieldBox::accept() {
    // The list's own Return and the window's may both report one key press.
    if (!isLoaded())
        return;
    QString name = m_completion != nullptr ? m_completion->highlighted() : QString();
    if (name.isEmpty())
        name = m_nameBox.text();
    if (m_completion != nullptr)
        m_completion->close();
    if (m_onAdd && m_onAdd(name)) {
        unload();
        m_editorWindow.activateWindow();
    }
}

} // namespace nirb::editor
