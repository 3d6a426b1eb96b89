#include "core/weapon_rename.h"

#include "core/blanks.h"
#include "core/code_page.h"
#include "core/field_suggester.h"
#include "core/text_lines.h"
#include "core/unit_file.h"
#include "core/weapon_file.h"
#include "core/weapon_rewrite.h"
#include "core/weapon_uses.h"

#include <algorithm>
#include <variant>

namespace nirb::core {

namespace {

using Reason = WeaponRenameRefusal::Reason;

WeaponRenameResult refused(Reason reason, std::string path = {}, std::size_t line = 0) {
    return {std::nullopt, {reason, std::move(path), line}};
}

std::vector<std::string_view> linesOf(std::string_view bytes) {
    std::vector<std::string_view> lines;
    ByteLineReader reader(bytes);
    for (std::string_view line; reader.next(line);)
        lines.push_back(line);
    return lines;
}

std::u16string lineAt(const std::vector<std::string_view>& lines, std::size_t line) {
    return line >= 1 && line <= lines.size() ? decodeCodePage(lines[line - 1]) : std::u16string();
}

// Whether after differs from before in exactly the lines named (counted from 1), and nowhere else: not in
// the number of lines, not in a line end.
bool changesOnlyLines(std::string_view before, std::string_view after,
                      const std::vector<std::size_t>& lines) {
    ByteLineReader a(before);
    ByteLineReader b(after);
    std::string_view lineA;
    std::string_view lineB;
    std::size_t line = 0;
    std::size_t changed = 0;
    for (;;) {
        const bool moreA = a.next(lineA);
        const bool moreB = b.next(lineB);
        if (moreA != moreB)
            return false;
        if (!moreA)
            break;
        ++line;
        const bool named = std::find(lines.begin(), lines.end(), line) != lines.end();
        if (lineA != lineB) {
            if (!named)
                return false;
            ++changed;
        }
        // The line ends stand after each line: the same text after both lines means the same ends too,
        // once the line before them is the same length in both (checked below through the tails).
        const std::size_t endA = static_cast<std::size_t>(lineA.data() - before.data()) + lineA.size();
        const std::size_t endB = static_cast<std::size_t>(lineB.data() - after.data()) + lineB.size();
        const std::string_view tailA = before.substr(endA, std::min<std::size_t>(2, before.size() - endA));
        const std::string_view tailB = after.substr(endB, std::min<std::size_t>(2, after.size() - endB));
        const auto lineEnd = [](std::string_view tail) {
            if (tail.starts_with("\r\n"))
                return tail.substr(0, 2);
            return tail.substr(0, tail.empty() || (tail[0] != '\r' && tail[0] != '\n') ? 0 : 1);
        };
        if (lineEnd(tailA) != lineEnd(tailB))
            return false;
    }
    return changed > 0;
}

struct Definition {
    std::size_t file = 0;
    std::size_t weapon = 0;
};

} // namespace

WeaponRenameResult planWeaponRename(const ModTexts& mod, std::u16string_view oldName,
                                    std::u16string_view newName) {
    const std::u16string oldFolded = foldedName(trimBlanks(oldName));
    const std::u16string newFolded = foldedName(newName);

    // Where the weapon is defined, and whether another weapon has the new name already.
    std::vector<WeaponFile> read;
    read.reserve(mod.weaponFiles.size());
    std::optional<Definition> definition;
    for (std::size_t f = 0; f < mod.weaponFiles.size(); ++f) {
        read.push_back(readWeaponFile(mod.weaponFiles[f].bytes));
        const std::vector<Weapon>& weapons = read.back().weapons;
        for (std::size_t w = 0; w < weapons.size(); ++w) {
            const std::u16string folded = foldedName(weapons[w].name);
            if (folded == oldFolded) {
                if (definition)
                    return refused(Reason::DefinedTwice, mod.weaponFiles[f].path, weapons[w].line);
                definition = Definition{f, w};
            } else if (!newFolded.empty() && folded == newFolded) {
                return refused(Reason::NameTaken, mod.weaponFiles[f].path, weapons[w].line);
            }
        }
    }
    if (!definition)
        return refused(Reason::NoSuchWeapon);
    if (trimBlanks(newName).empty())
        return refused(Reason::EmptyName);
    const ModFileText& weaponFile = mod.weaponFiles[definition->file];
    const WeaponFile& file = read[definition->file];
    const Weapon& weapon = file.weapons[definition->weapon];
    if (newName == weapon.name)
        return refused(Reason::SameName, weaponFile.path, weapon.line);

    WeaponBlockEdit header = renameWeapon(weaponFile.bytes, file, definition->weapon, newName);
    if (!header.bytes) {
        return refused(header.refusal == WeaponBlockRefusal::NameUnwritable ? Reason::NameUnwritable
                                                                            : Reason::NoSuchWeapon,
                       weaponFile.path, weapon.line);
    }

    WeaponRenamePlan plan;
    plan.oldName = weapon.name;
    plan.newName = std::u16string(newName);
    plan.weaponFile = definition->file;
    plan.weapon = definition->weapon;
    plan.headerLine = weapon.line;
    plan.weaponFileBytes = std::move(*header.bytes);
    plan.lines.push_back({weaponFile.path,
                          weapon.line,
                          {},
                          lineAt(linesOf(weaponFile.bytes), weapon.line),
                          lineAt(linesOf(plan.weaponFileBytes), weapon.line)});

    for (std::size_t u = 0; u < mod.units.size(); ++u) {
        const ModFileText& unit = mod.units[u];
        const std::vector<WeaponUse> uses = findWeaponUsesIn(unit.path, unit.bytes, plan.oldName);
        UnitRename renamed{u, {}, {}};
        std::vector<std::size_t> lines;
        for (const WeaponUse& use : uses) {
            if (use.value == newName)
                continue; // a letter case change the row has already
            if (!use.firstOfField)
                return refused(Reason::FieldSetTwice, unit.path, use.line);
            renamed.changes.push_back({use.field, plan.newName});
            lines.push_back(use.line);
        }
        if (renamed.changes.empty())
            continue;
        const std::optional<WrittenUnit> written = applyFieldChanges(unit.bytes, renamed.changes);
        if (!written)
            return refused(Reason::UnitNotWritable, unit.path, lines.front());
        if (const auto* bad = std::get_if<UnwritableField>(&*written)) {
            return refused(bad->reason == UnwritableField::Reason::LineTooLong ? Reason::UnitNotWritable
                                                                               : Reason::NameUnwritable,
                           unit.path, bad->row < lines.size() ? lines[bad->row] : lines.front());
        }
        renamed.bytes = std::get<std::string>(*written);
        if (!changesOnlyLines(unit.bytes, renamed.bytes, lines))
            return refused(Reason::UnitNotWritable, unit.path, lines.front());
        const std::vector<std::string_view> before = linesOf(unit.bytes);
        const std::vector<std::string_view> after = linesOf(renamed.bytes);
        for (std::size_t i = 0; i < lines.size(); ++i)
            plan.lines.push_back({unit.path, lines[i], renamed.changes[i].name, lineAt(before, lines[i]),
                                  lineAt(after, lines[i])});
        plan.units.push_back(std::move(renamed));
    }
    return {std::move(plan), {}};
}

} // namespace nirb::core
