#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace nirb::editor {

// The application title: the title of every message box and the name the settings are kept under.
inline const QString kAppTitle = QStringLiteral("Nirb");
// The main window's caption; the current document's title follows it after five spaces.
inline const QString kMainCaption = QStringLiteral("NIRB (Unit Field Editor)");
inline const QString kCaptionGap = QStringLiteral("     ");
// What a commented-out row's tooltip says first; the field's own tooltip follows when it is known.
inline const QString kCommentedOutTip = QStringLiteral("Commented out: the game does not read this line.");
// The mark at the end of the caption while the unit has changes that are not saved.
inline const QString kChangedMark = QStringLiteral(" *");
// The reason given when a file or a command needs more memory than the system grants.
inline const QString kNotEnoughMemory = QStringLiteral("There is not enough memory for it.");

inline QString toQString(const std::u16string& text) {
    return QString::fromStdU16String(text);
}
inline std::u16string toU16(const QString& text) {
    return text.toStdU16String();
}
// The text's own characters, without a copy; valid while the text stays as it is.
inline std::u16string_view u16View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
}

} // namespace nirb::editor
