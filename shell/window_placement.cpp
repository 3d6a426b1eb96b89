#include "shell/window_placement.h"

#include "editor/program_texts.h"
#include "forms/form.h"
#include "forms/twips.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include <cmath>

namespace nirb::shell {

namespace {

const QString kSection = QStringLiteral("Settings");
const QString kMaximisedKey = QStringLiteral("MainMaximized");

// Sizes below this are unusable and above it no screen shows; positions stay within the same reach.
constexpr float kMinimumSize = 1500.0f;
constexpr float kLargestValue = 1.0e6f;

float readNumber(forms::SettingsStore& settings, const QString& key, float defaultValue, float minimum) {
    const QString text =
        settings.getSetting(editor::kAppTitle, kSection, key, QString::number(defaultValue)).trimmed();
    bool ok = false;
    float value = QLocale::c().toFloat(text, &ok);
    if (!ok)
        value = QLocale().toFloat(text, &ok);
    if (!ok || !std::isfinite(value) || value < minimum || value > kLargestValue)
        return defaultValue;
    return value;
}

QString numberText(float value) {
    return value == std::floor(value) ? QString::number(static_cast<qint64>(value)) : QString::number(value);
}

} // namespace

Placement readPlacement(forms::SettingsStore& settings) {
    const Placement defaults;
    Placement placement;
    placement.left = readNumber(settings, QStringLiteral("MainLeft"), defaults.left, -kLargestValue);
    placement.top = readNumber(settings, QStringLiteral("MainTop"), defaults.top, -kLargestValue);
    placement.width = readNumber(settings, QStringLiteral("MainWidth"), defaults.width, kMinimumSize);
    placement.height = readNumber(settings, QStringLiteral("MainHeight"), defaults.height, kMinimumSize);
    placement.maximised =
        settings.getSetting(editor::kAppTitle, kSection, kMaximisedKey, QStringLiteral("0")).trimmed() ==
        QLatin1String("1");
    return placement;
}

void storePlacement(forms::SettingsStore& settings, const forms::Form& window) {
    if (window.isMinimised())
        return;
    const bool maximised = (window.windowState() & Qt::WindowMaximized) != 0;
    QRectF bounds(window.windowLeft(), window.windowTop(), window.windowWidth(), window.windowHeight());
    if (maximised) {
        // The maximised bounds are the screen's; what the user will want back is the normal placement,
        // the frame around it as the window has it now.
        const QRect frame = window.frameGeometry();
        const QRect inner = window.geometry();
        const QRect normal =
            window.normalGeometry().adjusted(frame.left() - inner.left(), frame.top() - inner.top(),
                                             frame.right() - inner.right(), frame.bottom() - inner.bottom());
        if (normal.isValid())
            bounds = QRectF(forms::pixelsToTwips(normal.x()), forms::pixelsToTwips(normal.y()),
                            forms::pixelsToTwips(normal.width()), forms::pixelsToTwips(normal.height()));
    }
    settings.saveSetting(editor::kAppTitle, kSection, QStringLiteral("MainLeft"),
                         numberText(float(bounds.x())));
    settings.saveSetting(editor::kAppTitle, kSection, QStringLiteral("MainTop"),
                         numberText(float(bounds.y())));
    settings.saveSetting(editor::kAppTitle, kSection, QStringLiteral("MainWidth"),
                         numberText(float(bounds.width())));
    settings.saveSetting(editor::kAppTitle, kSection, QStringLiteral("MainHeight"),
                         numberText(float(bounds.height())));
    settings.saveSetting(editor::kAppTitle, kSection, kMaximisedKey,
                         maximised ? QStringLiteral("1") : QStringLiteral("0"));
}

Placement keepTitleBarOnScreen(const Placement& placement) {
    const QRect frame(forms::twipsToPixels(placement.left), forms::twipsToPixels(placement.top),
                      forms::twipsToPixels(placement.width), forms::twipsToPixels(placement.height));
    // The strip along the top of the window that the user drags it by.
    const QRect titleBar(frame.left(), frame.top(), frame.width(), 24);
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        const QRect overlap = screen->availableGeometry().intersected(titleBar);
        if (overlap.width() >= 48 && overlap.height() >= 8)
            return placement;
    }
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return placement;
    const QRect area = screen->availableGeometry();
    const int left =
        std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width()));
    const int top = std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - 24));
    Placement moved = placement;
    moved.left = forms::pixelsToTwips(left);
    moved.top = forms::pixelsToTwips(top);
    return moved;
}

Placement fitIntoScreen(const Placement& placement) {
    const QRect frame(forms::twipsToPixels(placement.left), forms::twipsToPixels(placement.top),
                      forms::twipsToPixels(placement.width), forms::twipsToPixels(placement.height));
    const QScreen* screen = QGuiApplication::screenAt(QPoint(frame.center().x(), frame.top()));
    if (screen == nullptr)
        screen = QGuiApplication::screenAt(frame.center());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return placement;
    const QRect area = screen->availableGeometry();
    Placement fitted = placement;
    if (frame.width() > area.width()) {
        fitted.width = forms::pixelsToTwips(area.width());
        fitted.left = forms::pixelsToTwips(area.left());
    }
    if (frame.height() > area.height()) {
        fitted.height = forms::pixelsToTwips(area.height());
        fitted.top = forms::pixelsToTwips(area.top());
    }
    return fitted;
}

} // namespace nirb::shell
