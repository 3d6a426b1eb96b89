#include "shell/frm_main.h"

#include "core/numeric.h"
#include "core/whole_file.h"
#include "editor/program_texts.h"
#include "shell/frm_about.h"
#include "shell/module1.h"
#include "shell/pictures.h"
#include "shell/window_placement.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>

#include <new>

namespace nirb::shell {

frmMain::frmMain(forms::Services& services, const QStringList& installedDataFolders)
    : forms::Form(nullptr, Qt::Window), dataFiles(installedDataFolders),
      document(*this, rows, layout, catalog, dataFiles, services.messages),
      commands(*this, document, catalog, services, [] { Module1::CloseAllAndEnd(); }), m_services(services) {
    setCaption(editor::kMainCaption);
    setKeyPreview(true);
    setInnerSize(6240, 5310);
    createMenus();

    pic1.move(360, 240, 5655, 4455);
    pic1.setVisible(false);
    picNIRB.move(0, 0, 3240, 1740);
    vsb1.move(5280, 0, 255, 245745);
    vsb1.setSmallChange(500);
    vsb1.setLargeChange(2000);
    vsb1.setVisible(false);

    vsb1.setOnChange([this] { layout.vsb1_Change(); });
    pic1.setOnWheel([this](int notches) { layout.scrollByNotches(notches); });
    setOnFocusChanged([this](forms::Control* control) {
        if (control->widget()->parentWidget() == pic1.widget() && control != &vsb1)
            layout.scrollIntoView(*control);
        navigator.focusChanged(control);
    });
    wireEditing();
    setOnFilesDropped({QStringLiteral(".fbi")},
                      [this](const QStringList& files) { commands.openFile(files.front()); });
    setOnOutOfMemory([this] {
        // A command stopped half way may have hidden the canvas to move the rows.
        pic1.setVisible(true);
        m_services.messages.show(
            this, QStringLiteral("The command was stopped: there is not enough memory for it."),
            editor::kAppTitle);
    });
}

frmMain::~frmMain() {
    // The rows go before the window does, and each leaving widget may move the focus: nothing may look
    // at the rows for that any more.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void frmMain::createMenus() {
    forms::Menu file = addMenu(QStringLiteral("mnuFile"), QStringLiteral("&File"));
    forms::Menu newMenu = file.addSubmenu(QStringLiteral("mnuFileNew"), QStringLiteral("&New"));
    newMenu.addItem(QStringLiteral("mnuNewAdvanced"), QStringLiteral("&Advanced"), QKeySequence(Qt::Key_F6),
                    [this] { commands.mnuNewAdvanced_Click(); });
    newMenu.addItem(QStringLiteral("mnuNewLand"), QStringLiteral("&Land"), QKeySequence(Qt::Key_F7),
                    [this] { commands.mnuNewLand_Click(); });
    newMenu.addItem(QStringLiteral("mnuNewSea"), QStringLiteral("&Sea"), QKeySequence(Qt::Key_F8),
                    [this] { commands.mnuNewSea_Click(); });
    newMenu.addItem(QStringLiteral("mnuNewAir"), QStringLiteral("&Air"), QKeySequence(Qt::Key_F9),
                    [this] { commands.mnuNewAir_Click(); });
    file.addItem(QStringLiteral("mnuFileOpen"), QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O),
                 [this] { commands.mnuFileOpen_Click(); });
    file.addSeparator(QStringLiteral("mnuFileBar1"));
    file.addItem(QStringLiteral("mnuFileSave"), QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
                 [this] { commands.mnuFileSave_Click(); });
    file.addItem(QStringLiteral("mnuFileSaveAs"), QStringLiteral("Save &As..."), QKeySequence(),
                 [this] { commands.mnuFileSaveAs_Click(); });
    file.addSeparator(QStringLiteral("mnuFileBar6"), false);
    file.addItem(QStringLiteral("mnuFileExit"), QStringLiteral("E&xit"), QKeySequence(),
                 [this] { commands.mnuFileExit_Click(); });

    createEditMenu();

    forms::Menu help = addMenu(QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    help.addItem(QStringLiteral("mnuHelpAbout"), QStringLiteral("&About NIRB ..."), QKeySequence(),
                 [this] { mnuHelpAbout_Click(); });
}

void frmMain::createEditMenu() {
    forms::Menu edit = addMenu(QStringLiteral("mnuEdit"), QStringLiteral("&Edit"));
    m_undoItem = edit.addItem(QStringLiteral("mnuEditUndo"), QStringLiteral("&Undo"),
                              QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { mnuEditUndo_Click(); });
    m_redoItem = edit.addItem(QStringLiteral("mnuEditRedo"), QStringLiteral("&Redo"),
                              QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                              [this] { mnuEditRedo_Click(); });
    edit.addSeparator(QStringLiteral("mnuEditBar1"));
    edit.addItem(QStringLiteral("mnuEditFind"), QStringLiteral("&Find..."),
                 QKeySequence(Qt::CTRL | Qt::Key_F), [this] { mnuEditFind_Click(); });
    edit.addItem(QStringLiteral("mnuEditFindNext"), QStringLiteral("Find &Next"), QKeySequence(Qt::Key_F3),
                 [this] { mnuEditFindNext_Click(); });
    edit.addItem(QStringLiteral("mnuEditFindPrevious"), QStringLiteral("Find &Previous"),
                 QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { mnuEditFindPrevious_Click(); });
    // The window's undo and redo, wherever the focus is: an edit box's own would undo only inside
    // whichever widget happens to show a row.
    setWindowKeys({QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y),
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    updateEditCommands();
}

void frmMain::wireEditing() {
    rows.setOnEdited([this](const editor::RowEdit& edit) { history.record(edit); });
    navigator.setOnRowLeft([this] { history.endTyping(); });
    history.setOnStateChanged([this] { updateEditCommands(); });
    document.setOnReplaced([this] {
        history.clear();
        navigator.forget();
        layout.fitValueWidths(Placement().width);
        navigator.goToRow(0, false);
    });
    document.setOnSaved([this] { history.markSaved(); });
}

void frmMain::updateEditCommands() {
    if (history.isClean())
        document.markUnchanged();
    else
        document.markChanged();
    if (m_undoItem)
        m_undoItem->setEnabled(history.canUndo());
    if (m_redoItem)
        m_redoItem->setEnabled(history.canRedo());
}

void frmMain::mnuEditFind_Click() {
    if (m_find == nullptr) {
        m_find = std::make_unique<frmFind>(*this);
        m_find->setOnFind([this](const QString& text) {
            m_lastFind = text;
            if (!findField(text, editor::SearchDirection::Forward, true))
                return false;
            m_find->unload();
            activateWindow();
            return true;
        });
    }
    m_find->open(m_lastFind);
}

bool frmMain::findField(const QString& text, editor::SearchDirection direction, bool exactFirst) {
    const int row = editor::findFieldRow(rows, text, navigator.currentRow(), direction, exactFirst);
    if (row < 0)
        return false;
    navigator.goToRow(row, true);
    return true;
}

void frmMain::findAgain(editor::SearchDirection direction) {
    // Every row that holds the text takes its turn here, the exact name among them.
    if (m_lastFind.isEmpty() || !findField(m_lastFind, direction, false)) {
        // Nothing to look for yet, or nothing found: the box says so and lets the text be changed.
        mnuEditFind_Click();
        if (!m_lastFind.isEmpty())
            m_find->lblNoMatch.setVisible(true);
    }
}

void frmMain::Form_Load() {
    const Placement placement = fitIntoScreen(keepTitleBarOnScreen(readPlacement(m_services.settings)));
    setWindowBounds(placement.left, placement.top, placement.width, placement.height);
    if (placement.maximised) // shown maximised, restoring to the bounds just set
        setWindowState(windowState() | Qt::WindowMaximized);
    setWindowIcon(programIcon());
    picNIRB.setPicture(bannerPicture());
    InitLayoutMetrics();
    Form_Resize();
    pic1.move(0, 0, innerWidth(), innerHeight());
    pic1.setVisible(true);
    LoadCatalog();
}

void frmMain::InitLayoutMetrics() {
    metrics.RowHeight = core::roundToInt32(rows.txt(0).height());
    metrics.BottomMargin = 1500;
    metrics.LabelLeft = 200;
    metrics.TextWidth = 3735;
}

void frmMain::Form_Resize() {
    const float W = innerWidth();
    const float H = innerHeight();
    pic1.setWidth(W);
    const std::int32_t a = core::roundToInt32(double(W) - picNIRB.width());
    picNIRB.move(static_cast<float>(a) / 2, 100);
    layout.fitToWindow();
    vsb1.move(static_cast<float>(core::roundToInt32(double(W) - vsb1.width() - 50)),
              static_cast<float>(core::roundToInt32(double(layout.ScrollScale) * vsb1.value())), vsb1.width(),
              static_cast<float>(std::max(0, core::roundToInt32(double(H) - 50))));
    layout.fitValueWidths(Placement().width);
}

void frmMain::LoadCatalog() {
    catalog.CatalogLoaded = false;
    const QString failure = QStringLiteral("Error opening NIRB configuration file: nirb.cfg\r\n");
    try {
        const core::FileBytes file =
            core::readWholeFile(QFile::encodeName(dataFiles.locate(QStringLiteral("nirb.cfg"))).toStdString(),
                                editor::UnitDocument::kMaxFileBytes);
        if (file.opened)
            core::parseCatalogBytes(file.bytes, catalog);
        if (file.error) {
            m_services.messages.show(this, failure + QString::fromStdString(file.error.message()),
                                     editor::kAppTitle);
            return;
        }
    } catch (const std::bad_alloc&) {
        // What was read of a catalog too large for the memory at hand would only crowd out the units.
        catalog = core::Catalog();
        m_services.messages.show(this, failure + editor::kNotEnoughMemory, editor::kAppTitle);
        return;
    }
    catalog.CatalogLoaded = true;
}

void frmMain::Form_QueryUnload(bool& cancel, forms::UnloadMode mode) {
    // The session ending is not refused; any other close may be called off over unsaved edits.
    if (mode != forms::UnloadMode::System && !commands.confirmDiscardChanges()) {
        cancel = true;
        return;
    }
    Module1::CloseAllAndEnd();
}

void frmMain::Form_Unload(bool& cancel) {
    Q_UNUSED(cancel);
    catalog.resetArrays();
    rows.ClearFieldRows();
    const auto& loaded = forms::Form::loadedForms();
    for (auto i = static_cast<std::int16_t>(loaded.size() - 1); i >= 1; --i) {
        if (std::size_t(i) < loaded.size() && loaded[std::size_t(i)] != this)
            loaded[std::size_t(i)]->unload();
    }
    storePlacement(m_services.settings, *this);
    QCoreApplication::quit();
}

void frmMain::Form_KeyDown(int keyCode, int shift) {
    if (navigator.moveByKey(keyCode, shift))
        return;
    commands.Form_KeyDown(keyCode, shift);
}

void frmMain::mnuHelpAbout_Click() {
    auto* about = new frmAbout(*this, m_services);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->showModal(this);
}

} // namespace nirb::shell
