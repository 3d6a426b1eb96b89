#include "editor/field_row.h"

#include <algorithm>

namespace nirb::editor {

namespace {

RowKind rowKindOfUpper(QStringView name, Qt::CaseSensitivity sensitivity) {
    if (name.startsWith(u"WEAPON", sensitivity))
        return RowKind::Weapon;
    if (name.compare(u"EXPLODEAS", sensitivity) == 0)
        return RowKind::Explosion;
    if (name.compare(u"SELFDESTRUCTAS", sensitivity) == 0)
        return RowKind::SelfDestruct;
    return RowKind::Plain;
}

} // namespace

// The name is compared in upper case. A name of ASCII characters only (every real one) is compared without
// making an upper-case copy, which gives the same answer; any other name is put in upper case first, where
// a character such as U+0131 becomes an ASCII letter.
RowKind rowKindOf(const QString& fieldName) {
    const bool ascii =
        std::all_of(fieldName.cbegin(), fieldName.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return rowKindOfUpper(fieldName, Qt::CaseInsensitive);
    return rowKindOfUpper(fieldName.toUpper(), Qt::CaseSensitive);
}

} // namespace nirb::editor
