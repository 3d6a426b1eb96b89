#pragma once

#include "core/code_page.h"
#include "editor/program_texts.h"
#include "editor/unit_editor.h"
#include "forms/form.h"
#include "shell/main_window.h"
#include "shell/pictures.h"
#include "support/fake_services.h"
#include "support/temp_workdir.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << '"' << bytes.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (const QString& text : list)
        *os << (&text == &list.front() ? "" : ", ") << '"' << text.toStdString() << '"';
    *os << '}';
}

namespace nirb::test {

// The text selected in the edit box or choice box with the focus.
inline QString selectedText() {
    QWidget* focus = QApplication::focusWidget();
    if (auto* combo = qobject_cast<QComboBox*>(focus))
        return combo->lineEdit()->selectedText();
    auto* edit = qobject_cast<QLineEdit*>(focus);
    return edit != nullptr ? edit->selectedText() : QStringLiteral("(no edit box has the focus)");
}

// The unit editor on a bare window of its own: the window only forwards its loading, resizing, keys and
// unloading to the editor, as the main window does, without the main window's menus and placement.
class EditorHost : public forms::Form {
public:
    explicit EditorHost(forms::Services& services)
        : forms::Form(nullptr, Qt::Window), m_editor(*this, services) {
        setCaption(editor::kMainCaption);
        setKeyPreview(true);
        setInnerSize(6240, 5310);
    }
    editor::UnitEditor& editor() { return m_editor; }
    const editor::UnitEditor& editor() const { return m_editor; }

protected:
    void onLoad() override {
        // The bounds the main window opens with on a first run.
        setWindowBounds(1000, 1000, 6500, 6500);
        m_editor.load(shell::bannerPicture());
    }
    void onResize() override { m_editor.fitToWindow(); }
    void onKeyDown(int keyCode, int shift) override { m_editor.keyDown(keyCode, shift); }
    void onUnload(bool& cancel) override {
        Q_UNUSED(cancel);
        m_editor.unload();
    }

private:
    editor::UnitEditor m_editor;
};

// The unit editor, loaded in a temporary working folder with fake services, the shipped templates and,
// unless told otherwise, the shipped catalog beside it; Window is the bare EditorHost, or the main window
// for what goes through its menus (their shortcuts and the state of Undo and Redo).
template <class Window> struct EditorWindowOf {
    TempWorkDir work;
    FakeServices fakes;
    std::unique_ptr<Window> window;

    enum class Catalog { Shipped, Missing };

    explicit EditorWindowOf(Catalog catalog = Catalog::Shipped) {
        if (catalog == Catalog::Shipped)
            work.copyFrom(shippedData("nirb.cfg"), "nirb.cfg");
        load();
    }
    // A window whose working folder holds this configuration file instead of the shipped one.
    explicit EditorWindowOf(const QByteArray& catalogText) {
        work.write("nirb.cfg", catalogText);
        load();
    }

    Window& operator*() const { return *window; }
    Window* operator->() const { return window.get(); }
    editor::UnitEditor& editor() const { return window->editor(); }

    // Writes a unit file into the working folder and opens it as the Open command does.
    bool open(const QString& name, const QByteArray& bytes) {
        work.write(name, bytes);
        return editor().document().loadUnitFile(work.file(name), name);
    }
    // The rows as Save would write them, "name=value" each.
    QStringList rowTexts() const {
        QStringList lines;
        for (const core::UnitRow& row : editor().document().currentRows())
            lines << QString::fromStdU16String(row.name) + '=' + QString::fromStdU16String(row.value);
        return lines;
    }
    std::vector<FakeMessages::Shown>& messages() { return fakes.messages.shown; }

    // Gives the window the keyboard so that focus changes happen as for a user.
    void activate() {
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QApplication::processEvents(); // the tab order reaches Qt's focus chain on the next turn
    }

private:
    void load() {
        for (const QString name : {"land unit.cfg", "sea unit.cfg", "air unit.cfg"})
            work.copyFrom(shippedData(name), name);
        window = std::make_unique<Window>(fakes.services);
        window->showForm();
    }
};

using EditorWindow = EditorWindowOf<EditorHost>;
using MainEditorWindow = EditorWindowOf<shell::MainWindow>;

// A unit file in the fixed layout, in the code page, holding the given row lines ("Name=Tank"), each
// indented and ended by ";".
inline QByteArray unitFile(const QStringList& rows) {
    QString text = "[UNITINFO]\r\n\t{\r\n";
    for (const QString& row : rows)
        text += "\t" + row + ";\r\n";
    const std::optional<std::string> bytes = core::encodeCodePage((text + "\t}\r\n").toStdU16String());
    EXPECT_TRUE(bytes.has_value()) << "a unit file holds only what the code page can store";
    return QByteArray::fromStdString(bytes.value_or(std::string()));
}

// n rows named Field0, Field1, ... (none of them in the catalog).
inline QStringList plainRows(int n) {
    QStringList rows;
    for (int i = 0; i < n; ++i)
        rows << QStringLiteral("Field%1=%1").arg(i);
    return rows;
}

// Right-clicks row k's label as the user does, and closes the menu as soon as it shows; true when it showed.
inline bool rightClickRow(editor::UnitEditor& editor, int k) {
    QWidget* label = editor.rows().label(k).widget();
    EXPECT_NE(label, nullptr) << "row " << k << " has no label in view";
    if (label == nullptr)
        return false;
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            shown = true;
            popup->close();
        }
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(label, &click);
    return shown;
}

// The entry of the rows' right-click menu called name (a failure when there is none).
inline QAction* rowMenuEntry(editor::UnitEditor& editor, const char* name) {
    for (QAction* entry : editor.rowMenu().actions()) {
        if (entry->objectName() == QLatin1String(name))
            return entry;
    }
    ADD_FAILURE() << "no " << name << " on the rows' menu";
    return nullptr;
}

inline QStringList texts(const core::TextArray& array) {
    QStringList list;
    for (const std::u16string& text : array)
        list << QString::fromStdU16String(text);
    return list;
}

inline QStringList entries(const forms::ComboBox& box) {
    QStringList list;
    for (int i = 0; i < box.listCount(); ++i)
        list << box.list(i);
    return list;
}

// The index of the catalog field called name, as the row's record holds it, or -1 when there is none: the
// first entry written exactly so, or else the first written so in other letter case.
inline std::int32_t catalogIndex(const core::Catalog& catalog, const QString& name) {
    const auto& names = catalog.fieldNames;
    auto found = std::find(names.begin(), names.end(), name.toStdU16String());
    if (found == names.end()) {
        found = std::find_if(names.begin(), names.end(), [&](const std::u16string& entry) {
            return QString::fromStdU16String(entry).compare(name, Qt::CaseInsensitive) == 0;
        });
    }
    return found == names.end() ? -1 : static_cast<std::int32_t>(found - names.begin());
}

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

inline QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The message of a failed open or save: the lead, the path, CR LF and a reason.
template <class W> void expectFailureMessage(EditorWindowOf<W>& w, const QString& lead, const QString& path) {
    ASSERT_EQ(w.messages().size(), 1u);
    const FakeMessages::Shown& shown = w.messages().front();
    EXPECT_EQ(shown.title, "Nirb");
    const QString start = lead + QDir::toNativeSeparators(path) + "\r\n";
    EXPECT_TRUE(shown.text.startsWith(start)) << shown.text.toStdString();
    EXPECT_GT(shown.text.size(), start.size()) << "a reason follows";
}

// Whether the control stands wholly inside the window's inner area at the canvas's current place.
template <class W> bool inView(W& window, const forms::Control& control) {
    const double top = double(window.editor().rowsCanvas().top()) + control.top();
    return top >= 0 && top + control.height() <= window.innerHeight();
}

// Types into the control's widget as a user does; text outside ASCII comes as an input method gives it.
template <class W> void typeInto(EditorWindowOf<W>& w, forms::Control& control, const QString& text) {
    w.activate();
    control.setFocus();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    if (text.toLatin1() == text.toUtf8()) {
        QTest::keyClicks(focused, text);
        return;
    }
    QInputMethodEvent input;
    input.setCommitString(text);
    QApplication::sendEvent(focused, &input);
}

// Opens a choice box's list as the user does (Alt+Down), presses keys inside the open list and ends with
// end: Return takes the entry there, Escape closes the list.
inline void pressInList(forms::Control& box, const QList<Qt::Key>& keys, Qt::Key end = Qt::Key_Return) {
    box.setFocus();
    QTest::keyClick(box.widget(), Qt::Key_Down, Qt::AltModifier);
    QWidget* list = QApplication::activePopupWidget();
    ASSERT_NE(list, nullptr) << "Alt+Down opens the list";
    QWidget* target = list->focusWidget() != nullptr ? list->focusWidget() : list;
    for (const Qt::Key key : keys)
        QTest::keyClick(target, key);
    QTest::keyClick(target, end);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the list is closed again";
}

} // namespace nirb::test
