#pragma once

#include "forms/menu.h"
#include "forms/tab_order.h"

#include <QKeySequence>
#include <QList>
#include <QWidget>

#include <functional>
#include <new>
#include <utility>
#include <vector>

class QMenuBar;
class QEventLoop;
class QMimeData;

namespace nirb::forms {

class Control;
class ContextMenu;

// Why a window is asked to close.
enum class UnloadMode { User, Program, System };

// Shift, Ctrl and Alt as one number: 1, 2 and 4 added up.
enum ShiftState : int { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

// Key codes of the keys the program looks at.
enum KeyCode : int {
    KeyPageUp = 33,
    KeyPageDown = 34,
    KeyEnd = 35,
    KeyHome = 36,
    KeyUp = 38,
    KeyDown = 40,
    KeyF1 = 112
};

// A window of the program. Loading runs onLoad once; a loaded window is in the list of loaded windows,
// in load order, until it is unloaded. Closing it asks onQueryUnload, which may refuse.
class Form : public QWidget {
    Q_OBJECT
public:
    ~Form() override;
    Q_DISABLE_COPY_MOVE(Form)

    // The loaded windows, in the order in which they were loaded.
    static const std::vector<Form*>& loadedForms();

    bool isLoaded() const { return m_loaded; }
    void load();
    void showForm();             // loads if needed, then shows; does not wait
    void showModal(Form* owner); // loads, shows centred over owner, returns once unloaded
    void unload();               // runs onUnload (which may refuse), then leaves the list and goes

    // The inner area, below the menu bar, in twips.
    float innerWidth() const;
    float innerHeight() const;
    // Outer bounds in screen twips.
    float windowLeft() const;
    float windowTop() const;
    float windowWidth() const;
    float windowHeight() const;
    void setWindowBounds(float left, float top, float width, float height);
    void setInnerSize(float width, float height);
    bool isMinimised() const;
    void centreOnScreen();

    // The caption is shown exactly as given: Qt's "[*]" placeholder for unsaved changes means nothing
    // here, and a file name may hold those three characters.
    void setCaption(const QString& caption);
    const QString& caption() const { return m_caption; }

    // Key preview: onKeyDown sees every key pressed in the window before the focused control does.
    void setKeyPreview(bool on);
    // Keys that belong to the window's own commands wherever the focus is: an edit box never takes them
    // for a meaning of its own (its undo and redo), also while the command is disabled.
    void setWindowKeys(const QList<QKeySequence>& keys);

    // The control that has the keyboard focus in this window, or nullptr.
    Control* activeControl() const;

    QMenuBar* menuBar();
    // A new menu at the right end of the menu bar.
    Menu addMenu(const QString& name, const QString& caption);
    // A right-click menu over some of the window's controls is offered each right-click on its widgets
    // (ContextMenu registers itself while it lives).
    void addContextMenu(ContextMenu* menu);
    void removeContextMenu(ContextMenu* menu) noexcept;
    // Files dropped anywhere on the window whose names end in one of the extensions (such as ".fbi") go to
    // onFilesDropped instead of into the control under the pointer.
    void setOnFilesDropped(const QStringList& extensions,
                           std::function<void(const QStringList&)> onFilesDropped);
    // Runs whenever the keyboard focus moves to a control of this window.
    void setOnFocusChanged(std::function<void(Control*)> onFocusChanged);

    // Runs one command of this window: the work of one event, from a menu, a key, a drop, a control, or
    // the window's own load and resize. Running out of memory ends the command, not the program:
    // onOutOfMemory is told (it says so and makes the window whole again), and the exception never reaches
    // Qt, whose event loop is not made to pass exceptions on. Every callback of the forms layer into the
    // program (menus, keys, drops, focus changes, edits, choices, scroll bars, the wheel, clicks, load,
    // resize, close) runs as one. Returns whether the command ran to its end.
    // Taken as it comes, not as a std::function: making one allocates, and that would happen before the
    // guard, so that running out of memory there would pass through the Qt code that called in.
    template <class Command> bool runCommand(Command&& command) {
        try {
            std::forward<Command>(command)();
            return true;
        } catch (const std::bad_alloc&) {
            reportOutOfMemory();
            return false;
        }
    }
    void setOnOutOfMemory(std::function<void()> onOutOfMemory) { m_onOutOfMemory = std::move(onOutOfMemory); }
    // A command or event of this window ran out of memory and was ended: onOutOfMemory is told.
    void reportOutOfMemory() noexcept;
    QWidget* clientArea() const { return m_client; }
    // A panel at the left of the window (a mod's list of units) that takes its width from the client area
    // while it is shown docked; the client area keeps all of the window otherwise. The panel keeps its own
    // width, which the user changes by dragging its right edge; nullptr for none.
    void setSidePanel(QWidget* panel);
    // Gives the docked panel the width asked for, as far as its least width and half the window allow.
    void setSidePanelWidth(int width);
    QWidget* sidePanel() const { return m_sidePanel; }
    TabOrder& tabOrder() { return m_tabOrder; }

protected:
    explicit Form(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // The window's own hooks, each run as one command (see runCommand). Named apart from QWidget's event
    // handlers (closeEvent, resizeEvent, keyPressEvent ...), from whose events the Form runs them, so that
    // overriding one is never taken for the other.
    // Once, when the window is loaded (load, showForm, showModal), before it is shown.
    virtual void onLoad() {}
    // When the window is asked to close (by the user, the program or the session ending), before
    // onUnload; setting cancel keeps it open.
    virtual void onQueryUnload(bool& cancel, UnloadMode mode) {
        Q_UNUSED(cancel);
        Q_UNUSED(mode);
    }
    // When the loaded window is unloaded, before it leaves the list of loaded windows; setting cancel
    // keeps it loaded.
    virtual void onUnload(bool& cancel) { Q_UNUSED(cancel); }
    // Whenever the loaded window changes size or state (maximised, restored), or its side panel is shown,
    // hidden, floated or docked.
    virtual void onResize() {}
    // With key preview on, for each key the program knows pressed anywhere in the loaded window, before
    // the focused control sees it.
    virtual void onKeyDown(int keyCode, int shift) {
        Q_UNUSED(keyCode);
        Q_UNUSED(shift);
    }

    void closeEvent(QCloseEvent* event) override;
    // Tab and Shift+Tab follow the window's tab order, also to controls that have no widget yet.
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finishUnload();
    void updateApplicationFilter();
    bool handleKeyPreview(QWidget* widget, QEvent* event);
    bool isWindowKey(const QEvent* event) const;
    bool handleFileDrop(QWidget* widget, QEvent* event);
    QStringList droppableFiles(const QMimeData* data) const;
    void layoutClientArea();
    void applyPendingOuterBounds();

    QWidget* m_client;
    QWidget* m_sidePanel = nullptr;
    QWidget* m_sidePanelHandle = nullptr;
    QString m_caption;
    QMenuBar* m_menuBar = nullptr;
    TabOrder m_tabOrder;
    QEventLoop* m_modalLoop = nullptr;
    bool m_loaded = false;
    bool m_unloading = false;
    bool m_keyPreview = false;
    bool m_filterInstalled = false;
    std::vector<ContextMenu*> m_contextMenus;
    QList<QKeySequence> m_windowKeys;
    QStringList m_dropExtensions;
    std::function<void(const QStringList&)> m_onFilesDropped;
    std::function<void()> m_onOutOfMemory;
    QRect m_pendingOuter; // outer bounds to make right once the window manager has framed the window
    // The outer bounds as the program set them, in twips, reported as such while the window still stands
    // on the pixels they were rounded to.
    QRectF m_setBounds;
    QRect m_setPixels;
    QRectF outerBounds() const;
};

// Shift, Ctrl and Alt of a key event, as the program numbers them.
int shiftStateOf(Qt::KeyboardModifiers modifiers);
// The program's code for a Qt key (F1 is 112, letters their upper-case character code); 0 when unknown.
int keyCodeOf(int qtKey);

} // namespace nirb::forms
