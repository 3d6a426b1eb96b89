#include "editor/merge_conflict_text.h"

#include "core/blanks.h"

#include <QStringList>

namespace nirb::editor {

namespace {

// At most so many lines: a question must fit on the screen.
constexpr std::size_t kMostListed = 15;

QString valueText(const std::optional<std::u16string>& value) {
    return value ? QString::fromStdU16String(std::u16string(core::trimBlanks(*value))) : QString();
}

QString lineOf(const core::MergeConflict& conflict) {
    QString field = QString::fromStdU16String(std::u16string(core::trimBlanks(conflict.name)));
    if (!conflict.section.empty())
        field = QString::fromStdU16String(conflict.section) + QLatin1Char(' ') + field;
    const QString here = valueText(conflict.here);
    const QString there = valueText(conflict.there);
    using Kind = core::MergeConflict::Kind;
    switch (conflict.kind) {
    case Kind::ChangedBoth:
        return QStringLiteral("%1: set to %2 here and to %3 on disk (it was %4); %3 stays.")
            .arg(field, here, there, valueText(conflict.read));
    case Kind::RemovedThereChangedHere:
        return QStringLiteral("%1: set to %2 here, but removed on disk; it stays removed.").arg(field, here);
    case Kind::RemovedHereChangedThere:
        return QStringLiteral("%1: removed here, but set to %2 on disk; it stays.").arg(field, there);
    case Kind::AddedBoth:
        return QStringLiteral("%1: added as %2 here and as %3 on disk; %3 stays.").arg(field, here, there);
    }
    return field;
}

} // namespace

QString mergeConflictList(const std::vector<core::MergeConflict>& conflicts) {
    QStringList lines;
    for (std::size_t i = 0; i < conflicts.size() && i < kMostListed; ++i)
        lines << lineOf(conflicts[i]);
    if (conflicts.size() > kMostListed)
        lines << QStringLiteral("and %1 more.").arg(conflicts.size() - kMostListed);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace nirb::editor
