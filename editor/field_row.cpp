/*
 * Turns a row's field name, as the file writes it, into the list kind its row offers, using
 * core::classifyFieldName, and into the trimmed name its label shows.
 */
#include "editor/field_row.h"

#include "core/field_name.h"
#include "editor/program_texts.h"

namespace nirb::editor {

// Only the three list kinds map across; None falls through to Plain, and this function never
// yields Heading.
RowKind rowKindOf(const QString& rowName) {
    switch (core::classifyFieldName(u16View(rowName)).choice) {
    case core::ChoiceKind::Weapon:
        return RowKind::Weapon;
    case core::ChoiceKind::Explosion:
        return RowKind::Explosion;
    case core::ChoiceKind::SelfDestruct:
        return RowKind::SelfDestruct;
    case core::ChoiceKind::None:
        break;
    }
    return RowKind::Plain;
}

QString shownNameOf(const QString& rowName) {
    // The trimmed view points into rowName's text, so QString::fromUtf16 copies it into a string
    // of its own.
    const std::u16string_view trimmed = core::trimBlanks(u16View(rowName));
    return QString::fromUtf16(trimmed.data(), static_cast<qsizetype>(trimmed.size()));
}

} // namespace nirb::editor
