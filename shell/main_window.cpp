#include "shell/main_window.h"

#include "editor/program_texts.h"
#include "mod/weapon_links.h"
#include "shell/about_box.h"
#include "shell/pictures.h"
#include "shell/startup.h"
#include "shell/window_placement.h"

#include <QCoreApplication>

namespace nirb::shell {

static_assert(Placement().width == editor::kDesignedWindowWidth,
              "the window first opens at the width it was designed for");

MainWindow::MainWindow(forms::Services& services, const QStringList& installedDataFolders)
    : forms::Form(nullptr, Qt::Window), m_services(services),
      m_editor(*this, services, installedDataFolders) {
    setCaption(editor::kMainCaption);
    setKeyPreview(true);
    setInnerSize(6240, 5310);
    createMenus();
    m_editor.setOnChanged([this] {
        updateEditCommands();
        m_mod.unitShown(m_editor.document().location().path());
    });
    m_editor.setFieldTableLink([this] { return m_mod.canShowOpenUnitInTable(); },
                               [this](const QString& field) { m_mod.showOpenUnitField(field); });
    // F2 and Shift+F12 on a weapon file take the weapon the cursor is in before the panel's.
    m_mod.weaponLinks().setEditorWeapon([this] { return m_editor.currentWeaponName(); });
    setOnFilesDropped({QStringLiteral(".fbi"), QStringLiteral(".tdf")},
                      [this](const QStringList& files) { m_editor.openFile(files.front()); });
}

void MainWindow::createMenus() {
    forms::Menu file = addMenu(QStringLiteral("mnuFile"), QStringLiteral("&File"));
    forms::Menu newMenu = file.addSubmenu(QStringLiteral("mnuFileNew"), QStringLiteral("&New"));
    newMenu.addItem(QStringLiteral("mnuNewAdvanced"), QStringLiteral("&Advanced"), QKeySequence(Qt::Key_F6),
                    [this] { m_editor.newAdvanced(); });
    newMenu.addItem(QStringLiteral("mnuNewLand"), QStringLiteral("&Land"), QKeySequence(Qt::Key_F7),
                    [this] { m_editor.newLand(); });
    newMenu.addItem(QStringLiteral("mnuNewSea"), QStringLiteral("&Sea"), QKeySequence(Qt::Key_F8),
                    [this] { m_editor.newSea(); });
    newMenu.addItem(QStringLiteral("mnuNewAir"), QStringLiteral("&Air"), QKeySequence(Qt::Key_F9),
                    [this] { m_editor.newAir(); });
    file.addItem(QStringLiteral("mnuFileOpen"), QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O),
                 [this] { m_editor.open(); });
    file.addItem(QStringLiteral("mnuFileOpenFolder"), QStringLiteral("Open &Folder..."), QKeySequence(),
                 [this] { m_mod.chooseFolder(); });
    file.addSeparator(QStringLiteral("mnuFileBar1"));
    file.addItem(QStringLiteral("mnuFileSave"), QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
                 [this] { m_editor.save(); });
    file.addItem(QStringLiteral("mnuFileSaveAs"), QStringLiteral("Save &As..."), QKeySequence(),
                 [this] { m_editor.saveAs(); });
    file.addItem(QStringLiteral("mnuFileSaveAll"), QStringLiteral("Save A&ll"),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { m_mod.saveAll(); });
    file.addSeparator(QStringLiteral("mnuFileBar6"), false);
    file.addItem(QStringLiteral("mnuFileExit"), QStringLiteral("E&xit"), QKeySequence(),
                 [this] { exitProgram(); });

    createEditMenu();
    m_weaponMenu.emplace(
        *this, m_editor, [this] { m_mod.weaponLinks().findUses(); },
        [this] { m_mod.weaponLinks().rename(); });

    forms::Menu view = addMenu(QStringLiteral("mnuView"), QStringLiteral("&View"));
    view.addItem(QStringLiteral("mnuViewFieldTable"), QStringLiteral("Field &Table"),
                 QKeySequence(Qt::CTRL | Qt::Key_T), [this] { m_mod.showFieldTable(); });
    view.addItem(QStringLiteral("mnuViewCompareUnits"), QStringLiteral("Co&mpare Units"),
                 QKeySequence(Qt::CTRL | Qt::Key_D), [this] { m_mod.compareSelectedUnits(); });
    view.addItem(QStringLiteral("mnuViewChart"), QStringLiteral("&Chart"), QKeySequence(Qt::CTRL | Qt::Key_G),
                 [this] { m_mod.showChart(); });

    forms::Menu help = addMenu(QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    help.addItem(QStringLiteral("mnuHelpAbout"), QStringLiteral("&About NIRB ..."), QKeySequence(),
                 [this] { showAbout(); });
}

void MainWindow::createEditMenu() {
    forms::Menu edit = addMenu(QStringLiteral("mnuEdit"), QStringLiteral("&Edit"));
    m_undoItem = edit.addItem(QStringLiteral("mnuEditUndo"), QStringLiteral("&Undo"),
                              QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { m_editor.undo(); });
    m_redoItem = edit.addItem(QStringLiteral("mnuEditRedo"), QStringLiteral("&Redo"),
                              QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                              [this] { m_editor.redo(); });
    edit.addSeparator(QStringLiteral("mnuEditBar1"));
    edit.addItem(QStringLiteral("mnuEditAddField"), QStringLiteral("&Add Field..."),
                 QKeySequence(Qt::Key_Insert), [this] { m_editor.addField(); });
    edit.addItem(QStringLiteral("mnuEditRemoveField"), QStringLiteral("Re&move Field"),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete), [this] { m_editor.removeField(); });
    edit.addSeparator(QStringLiteral("mnuEditBar2"));
    edit.addItem(QStringLiteral("mnuEditFind"), QStringLiteral("&Find..."),
                 QKeySequence(Qt::CTRL | Qt::Key_F), [this] { m_editor.find(); });
    edit.addItem(QStringLiteral("mnuEditFindNext"), QStringLiteral("Find &Next"), QKeySequence(Qt::Key_F3),
                 [this] { m_editor.findNext(); });
    edit.addItem(QStringLiteral("mnuEditFindPrevious"), QStringLiteral("Find &Previous"),
                 QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { m_editor.findPrevious(); });
    edit.addItem(QStringLiteral("mnuEditFindInMod"), QStringLiteral("Find in &Mod..."),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), [this] { m_mod.showFindInMod(); });
    edit.addSeparator(QStringLiteral("mnuEditBar3"));
    // F6 to F9 make new units; the problems go forward and back on the keys beside each other, "." and ",".
    m_nextProblemItem =
        edit.addItem(QStringLiteral("mnuEditNextProblem"), QStringLiteral("Ne&xt Problem"),
                     QKeySequence(Qt::CTRL | Qt::Key_Period), [this] { m_editor.nextProblem(); });
    m_previousProblemItem =
        edit.addItem(QStringLiteral("mnuEditPreviousProblem"), QStringLiteral("Pre&vious Problem"),
                     QKeySequence(Qt::CTRL | Qt::Key_Comma), [this] { m_editor.previousProblem(); });
    // The window's undo and redo, wherever the focus is: an edit box's own would undo only inside
    // whichever widget happens to show a row.
    // Insert and Ctrl+Shift+Delete add and remove fields; no edit box gives them a meaning of its own.
    // Ctrl+D compares the units selected in the panel, also from an edit box, which on X11 would take it
    // for deleting the character after the cursor.
    setWindowKeys({QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y),
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::Key_Insert),
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_D)});
    updateEditCommands();
}

void MainWindow::updateEditCommands() {
    if (m_undoItem)
        m_undoItem->setEnabled(m_editor.canUndo());
    if (m_redoItem)
        m_redoItem->setEnabled(m_editor.canRedo());
    if (m_weaponMenu)
        m_weaponMenu->update();
    // Greyed out with nothing to go to, which says so without a message to dismiss.
    for (auto* item : {&m_nextProblemItem, &m_previousProblemItem}) {
        if (*item)
            (*item)->setEnabled(m_editor.hasProblems());
    }
}

void MainWindow::onLoad() {
    const Placement placement = fitIntoScreen(keepTitleBarOnScreen(readPlacement(m_services.settings)));
    setWindowBounds(placement.left, placement.top, placement.width, placement.height);
    if (placement.maximised) // shown maximised, restoring to the bounds just set
        setWindowState(windowState() | Qt::WindowMaximized);
    setWindowIcon(programIcon());
    m_editor.load(bannerPicture());
    m_mod.reopenLastFolder();
}

void MainWindow::onResize() {
    m_editor.fitToWindow();
}

bool MainWindow::confirmDiscardChanges() {
    return m_editor.confirmDiscardChanges() && m_mod.confirmDiscardTableChanges();
}

void MainWindow::exitProgram() {
    // The way out of the close box: the question is asked in onQueryUnload, once, and Qt counts the window
    // as closing, so that the end of the event loop does not close (and ask about) it a second time.
    close();
}

void MainWindow::onQueryUnload(bool& cancel, forms::UnloadMode mode) {
    // The session ending is not refused; any other close may be called off over unsaved edits.
    if (mode != forms::UnloadMode::System && !confirmDiscardChanges()) {
        cancel = true;
        return;
    }
    closeAllAndEnd();
}

void MainWindow::onUnload(bool& cancel) {
    Q_UNUSED(cancel);
    m_editor.unload();
    const auto& loaded = forms::Form::loadedForms();
    for (auto i = static_cast<std::int16_t>(loaded.size() - 1); i >= 1; --i) {
        if (std::size_t(i) < loaded.size() && loaded[std::size_t(i)] != this)
            loaded[std::size_t(i)]->unload();
    }
    storePlacement(m_services.settings, *this);
    QCoreApplication::quit();
}

void MainWindow::onKeyDown(int keyCode, int shift) {
    m_editor.keyDown(keyCode, shift);
}

void MainWindow::showAbout() {
    auto* about = new AboutBox(*this, m_services);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->showModal(this);
}

} // namespace nirb::shell
