#include "forms/form.h"

#include "forms/context_menu.h"
#include "forms/control.h"
#include "forms/log_categories.h"
#include "forms/side_panel_handle.h"
#include "forms/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <new>

namespace nirb::forms {

namespace {
std::vector<Form*>& loadedList() {
    static std::vector<Form*> forms;
    return forms;
}

// The window a widget belongs to. The list a choice box drops down is a window of its own, a popup,
// that belongs to the window of the box.
QWidget* owningWindow(QWidget* widget) {
    QWidget* window = widget->window();
    while (window->windowType() == Qt::Popup && window->parentWidget() != nullptr)
        window = window->parentWidget()->window();
    return window;
}
} // namespace

Form::Form(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), m_client(new QWidget(this)) {
    m_client->setObjectName(QStringLiteral("clientArea"));
}

Form::~Form() {
    if (m_filterInstalled)
        qApp->removeEventFilter(this);
    auto& forms = loadedList();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

const std::vector<Form*>& Form::loadedForms() {
    return loadedList();
}

void Form::load() {
    if (m_loaded)
        return;
    m_loaded = true;
    loadedList().push_back(this);
    runCommand([this] { onLoad(); });
}

void Form::showForm() {
    load();
    if (m_loaded)
        show();
}

void Form::showModal(Form* owner) {
    load();
    if (!m_loaded)
        return;
    if (owner != nullptr) {
        setParent(owner, windowFlags() | Qt::Dialog);
        const QRect ownerFrame = owner->frameGeometry();
        move(ownerFrame.center() - rect().center());
    }
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    m_modalLoop = &loop;
    loop.exec();
}

void Form::unload() {
    if (!m_loaded || m_unloading)
        return;
    // While the window lets its state go, a close request (the end of the event loop closes every window)
    // must not ask about that state again, nor unload it a second time.
    m_unloading = true;
    bool cancel = false;
    const bool ran = runCommand([&] { onUnload(cancel); });
    m_unloading = false;
    if (!ran || cancel)
        return;
    finishUnload();
}

void Form::finishUnload() {
    m_unloading = true;
    m_loaded = false;
    auto& forms = loadedList();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    hide();
    if (m_modalLoop != nullptr) {
        m_modalLoop->quit();
        m_modalLoop = nullptr;
    }
    m_unloading = false;
    if (testAttribute(Qt::WA_DeleteOnClose))
        deleteLater();
}

void Form::closeEvent(QCloseEvent* event) {
    if (!m_loaded || m_unloading) {
        event->accept();
        return;
    }
    bool cancel = false;
    const UnloadMode mode = qApp->isSavingSession() ? UnloadMode::System
                            : event->spontaneous()  ? UnloadMode::User
                                                    : UnloadMode::Program;
    // A question that ran out of memory could not ask about unsaved work: the window stays.
    if (!runCommand([&] { onQueryUnload(cancel, mode); }))
        cancel = true;
    if (cancel) {
        event->ignore();
        return;
    }
    unload();
    // Deletion, when wanted, is already on its way; Qt must not delete a second time.
    event->setAccepted(!m_loaded);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void Form::setCaption(const QString& caption) {
    m_caption = caption;
    // Qt shows "[*][*]" as a plain "[*]".
    setWindowTitle(QString(caption).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

float Form::innerWidth() const {
    return isMinimised() ? 0.0f : pixelsToTwips(m_client->width());
}

float Form::innerHeight() const {
    return isMinimised() ? 0.0f : pixelsToTwips(m_client->height());
}

QRectF Form::outerBounds() const {
    const QRect frame = frameGeometry();
    if (frame == m_setPixels)
        return m_setBounds;
    return QRectF(pixelsToTwips(frame.x()), pixelsToTwips(frame.y()), pixelsToTwips(frame.width()),
                  pixelsToTwips(frame.height()));
}

float Form::windowLeft() const {
    return static_cast<float>(outerBounds().x());
}
float Form::windowTop() const {
    return static_cast<float>(outerBounds().y());
}
float Form::windowWidth() const {
    return static_cast<float>(outerBounds().width());
}
float Form::windowHeight() const {
    return static_cast<float>(outerBounds().height());
}

void Form::setWindowBounds(float left, float top, float width, float height) {
    const QRect outer(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
    const QSize frameExtra = frameGeometry().size() - size();
    move(outer.topLeft());
    resize((outer.size() - frameExtra).expandedTo(QSize(1, 1)));
    // Until the window manager has framed the window its frame is unknown; the bounds are made right then.
    m_pendingOuter = frameExtra.isNull() ? outer : QRect();
    m_setBounds = QRectF(left, top, width, height);
    m_setPixels = outer;
    layoutClientArea();
}

void Form::setInnerSize(float width, float height) {
    const int menuHeight = m_menuBar != nullptr ? m_menuBar->sizeHint().height() : 0;
    resize(twipsToPixels(width), twipsToPixels(height) + menuHeight);
    layoutClientArea();
}

void Form::layoutClientArea() {
    int menuHeight = 0;
    if (m_menuBar != nullptr) {
        menuHeight = m_menuBar->heightForWidth(width());
        if (menuHeight < 0)
            menuHeight = m_menuBar->sizeHint().height();
        m_menuBar->setGeometry(0, 0, width(), menuHeight);
    }
    const int clientHeight = std::max(0, height() - menuHeight);
    int panelWidth = 0;
    // A floating panel is a window of its own and leaves the client area alone.
    if (m_sidePanel != nullptr && !m_sidePanel->isHidden() && !m_sidePanel->isWindow()) {
        panelWidth = std::min(m_sidePanel->width(), width() / 2);
        m_sidePanel->setGeometry(0, menuHeight, panelWidth, clientHeight);
    }
    if (m_sidePanelHandle != nullptr) {
        // Over the panel's own right edge, so that the client area keeps all that the panel leaves.
        m_sidePanelHandle->setVisible(panelWidth > 0);
        m_sidePanelHandle->setGeometry(panelWidth - SidePanelHandle::kWidth, menuHeight,
                                       SidePanelHandle::kWidth, clientHeight);
        m_sidePanelHandle->raise();
    }
    m_client->setGeometry(panelWidth, menuHeight, width() - panelWidth, clientHeight);
}

void Form::setSidePanel(QWidget* panel) {
    if (m_sidePanel != nullptr)
        m_sidePanel->removeEventFilter(this);
    m_sidePanel = panel;
    if (panel != nullptr) {
        panel->setParent(this);
        panel->installEventFilter(this);
        if (m_sidePanelHandle == nullptr) {
            m_sidePanelHandle = new SidePanelHandle(
                this, [this] { return m_sidePanel != nullptr ? m_sidePanel->width() : 0; },
                [this](int width) { setSidePanelWidth(width); });
        }
    }
    layoutClientArea();
}

void Form::setSidePanelWidth(int width) {
    if (m_sidePanel == nullptr || m_sidePanel->isWindow())
        return;
    const int least = std::max(m_sidePanel->minimumSizeHint().width(), 2 * SidePanelHandle::kWidth);
    const int wanted = std::clamp(width, least, std::max(least, this->width() / 2));
    if (wanted == m_sidePanel->width())
        return;
    m_sidePanel->resize(wanted, m_sidePanel->height());
    layoutClientArea();
    if (m_loaded)
        runCommand([this] { onResize(); });
}

bool Form::isMinimised() const {
    return (windowState() & Qt::WindowMinimized) != 0;
}

void Form::centreOnScreen() {
    const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void Form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyPendingOuterBounds();
    layoutClientArea();
    if (m_loaded)
        runCommand([this] { onResize(); });
}

void Form::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    applyPendingOuterBounds();
}

void Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_pendingOuter.isNull())
        return;
    // A window manager tells the frame it puts around the window a little after the window is shown,
    // often without any event of ours: look again then.
    for (const int delay : {0, 100, 500})
        QTimer::singleShot(delay, this, [this] { applyPendingOuterBounds(); });
}

void Form::applyPendingOuterBounds() {
    if (m_pendingOuter.isNull())
        return;
    // A window that opens maximised takes the bounds once it is restored to its normal size.
    if ((windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0)
        return;
    const QSize frameExtra = frameGeometry().size() - size();
    if (frameExtra.isNull())
        return;
    // The frame is known now: the outer bounds are made what the program asked for.
    const QRect wanted = m_pendingOuter;
    m_pendingOuter = QRect();
    resize((wanted.size() - frameExtra).expandedTo(QSize(1, 1)));
    move(wanted.topLeft());
    layoutClientArea();
}

void Form::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !m_pendingOuter.isNull())
        QTimer::singleShot(0, this, [this] { applyPendingOuterBounds(); });
    if (event->type() == QEvent::WindowStateChange && m_loaded)
        runCommand([this] { onResize(); });
}

QMenuBar* Form::menuBar() {
    if (m_menuBar == nullptr) {
        m_menuBar = new QMenuBar(this);
        // The inner area must be the same on every desktop, so the menu stays inside the window.
        m_menuBar->setNativeMenuBar(false);
        layoutClientArea();
    }
    return m_menuBar;
}

Menu Form::addMenu(const QString& name, const QString& caption) {
    QMenu* menu = menuBar()->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return Menu(menu, this);
}

void Form::setOnFocusChanged(std::function<void(Control*)> onFocusChanged) {
    connect(qApp, &QApplication::focusChanged, this,
            [this, onFocusChanged = std::move(onFocusChanged)](QWidget*, QWidget* now) {
                if (now == nullptr || now->window() != this)
                    return;
                if (Control* control = Control::fromWidget(now))
                    runCommand([&] { onFocusChanged(control); });
            });
}

void Form::setKeyPreview(bool on) {
    m_keyPreview = on;
    updateApplicationFilter();
}

void Form::setWindowKeys(const QList<QKeySequence>& keys) {
    m_windowKeys = keys;
    updateApplicationFilter();
}

void Form::setOnFilesDropped(const QStringList& extensions,
                             std::function<void(const QStringList&)> onFilesDropped) {
    m_dropExtensions = extensions;
    m_onFilesDropped = std::move(onFilesDropped);
    setAcceptDrops(true);
    updateApplicationFilter();
}

void Form::addContextMenu(ContextMenu* menu) {
    m_contextMenus.push_back(menu);
    updateApplicationFilter();
}

void Form::removeContextMenu(ContextMenu* menu) noexcept {
    m_contextMenus.erase(std::remove(m_contextMenus.begin(), m_contextMenus.end(), menu),
                         m_contextMenus.end());
    updateApplicationFilter();
}

// Key preview, file drops and right-click menus must see events before the widget under the focus or the
// pointer does (an edit box shows its own menu), and a control's widget comes and goes as it scrolls into
// view: the window watches the application's events for its own widgets.
void Form::updateApplicationFilter() {
    const bool wanted =
        m_keyPreview || m_onFilesDropped || !m_windowKeys.isEmpty() || !m_contextMenus.empty();
    if (wanted == m_filterInstalled)
        return;
    m_filterInstalled = wanted;
    if (wanted)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_sidePanel && m_sidePanel != nullptr &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide ||
         event->type() == QEvent::ParentChange)) {
        // Shown, closed, floated or docked again: the client area takes what the panel leaves.
        QTimer::singleShot(0, this, [this] {
            layoutClientArea();
            if (m_loaded)
                runCommand([this] { onResize(); });
        });
    }
    if (m_loaded && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (owningWindow(widget) == this) {
            if (event->type() == QEvent::ContextMenu) {
                for (ContextMenu* menu : m_contextMenus) {
                    if (menu->offer(widget, *static_cast<QContextMenuEvent*>(event)))
                        return true;
                }
            }
            if (m_keyPreview && event->type() == QEvent::KeyPress)
                handleKeyPreview(widget, event);
            else if (m_onFilesDropped && handleFileDrop(widget, event))
                return true;
            if (isWindowKey(event)) {
                // Not taken here: the window's shortcut runs, and the widget never sees the key press.
                event->ignore();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool Form::handleKeyPreview(QWidget* widget, QEvent* event) {
    // A key event travels up from the focused widget, or from the open popup's, to which every key goes
    // while it is open; the window sees it once, at its first stop.
    QWidget* firstReceiver = QApplication::activePopupWidget();
    if (firstReceiver != nullptr && firstReceiver->focusWidget() != nullptr)
        firstReceiver = firstReceiver->focusWidget();
    if (firstReceiver == nullptr)
        firstReceiver = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : this;
    if (widget != firstReceiver)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const int code = keyCodeOf(key->key());
    if (code != 0)
        runCommand([&] { onKeyDown(code, shiftStateOf(key->modifiers())); });
    return false;
}

bool Form::isWindowKey(const QEvent* event) const {
    if (m_windowKeys.isEmpty() ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    return m_windowKeys.contains(pressed);
}

QStringList Form::droppableFiles(const QMimeData* data) const {
    QStringList files;
    if (data == nullptr || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        const QString path = url.toLocalFile();
        for (const QString& extension : m_dropExtensions) {
            if (!path.isEmpty() && path.endsWith(extension, Qt::CaseInsensitive)) {
                files << path;
                break;
            }
        }
    }
    return files;
}

bool Form::handleFileDrop(QWidget* widget, QEvent* event) {
    Q_UNUSED(widget);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Reading the dragged names allocates: looking at them is a command of the window as well.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        bool taken = false;
        runCommand([&] { taken = !droppableFiles(drag->mimeData()).isEmpty(); });
        if (!taken)
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        bool taken = false;
        runCommand([&] {
            const QStringList files = droppableFiles(drop->mimeData());
            if (files.isEmpty())
                return;
            taken = true;
            drop->acceptProposedAction();
            m_onFilesDropped(files);
        });
        return taken;
    }
    default:
        return false;
    }
}

bool Form::focusNextPrevChild(bool next) {
    // Finding the next control and giving it a widget allocate: Tab is a command of the window.
    bool handled = true;
    runCommand([&] {
        Control* current = activeControl();
        Control* target = m_tabOrder.nextFocus(current != nullptr ? current->focusTarget() : nullptr, next);
        if (target == nullptr)
            handled = QWidget::focusNextPrevChild(next);
        else
            target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    });
    return handled;
}

void Form::reportOutOfMemory() noexcept {
    if (!m_onOutOfMemory)
        return;
    // The memory the command held is free again by now; should telling the user still fail, the window
    // goes on without the message. The log line takes memory too: it is written last, and only when asked for
    // (it is off unless the category's information is turned on).
    bool told = true;
    try {
        m_onOutOfMemory();
    } catch (const std::bad_alloc&) {
        told = false;
    }
    try {
        qCInfo(logOutOfMemory) << "a command of" << objectName() << "ran out of memory and was ended;"
                               << (told ? "the window was made whole again" : "no message could be shown");
    } catch (const std::bad_alloc&) {
    }
}

Control* Form::activeControl() const {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || owningWindow(focus) != this)
        return nullptr;
    // In a dropped-down list, the control is the choice box the list belongs to.
    return Control::fromWidget(focus);
}

int shiftStateOf(Qt::KeyboardModifiers modifiers) {
    int state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= ShiftMask;
    if (modifiers & Qt::ControlModifier)
        state |= CtrlMask;
    if (modifiers & Qt::AltModifier)
        state |= AltMask;
    return state;
}

int keyCodeOf(int qtKey) {
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return KeyF1 + (qtKey - Qt::Key_F1);
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    switch (qtKey) {
    case Qt::Key_PageUp:
        return KeyPageUp;
    case Qt::Key_PageDown:
        return KeyPageDown;
    case Qt::Key_Home:
        return KeyHome;
    case Qt::Key_End:
        return KeyEnd;
    case Qt::Key_Up:
        return KeyUp;
    case Qt::Key_Down:
        return KeyDown;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    default:
        return 0;
    }
}

} // namespace nirb::forms
