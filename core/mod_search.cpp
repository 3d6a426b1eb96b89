/*
 * Searches a mod's unit and weapon files for rows that match a typed search, and rewrites matched
 * values. parseModSearch turns the typed text into folded field and value texts and a kind.
 * searchFiles reads the files in parallel, passes over any file whose bytes lack those texts, and
 * hands the rest to searchUnitText or searchWeaponText, which tag each hit by where its row
 * stands. Each index of the parallel loop writes only its own slot, so results are gathered in the
 * order the paths were given. replacedValue gives a hit's new value, or nothing when it would stay
 * the same.
 */
#include "core/mod_search.h"

#include "core/blanks.h"
#include "core/code_page.h"
#include "core/field_suggester.h"
#include "core/folded_name_table.h"
#include "core/folded_text_finder.h"
#include "core/parallel_indexes.h"
#include "core/text_lines.h"
#include "core/unit_file.h"
#include "core/unit_filter.h"
#include "core/weapon_file.h"
#include "core/whole_file.h"

#include <algorithm>
#include <thread>
#include <unordered_set>

namespace nirb::core {

namespace {

// folded must already be folded: only text passes through foldCase, and the lengths must be equal.
bool equalsFolded(std::u16string_view text, std::u16string_view folded) {
    return text.size() == folded.size() &&
           std::equal(text.begin(), text.end(), folded.begin(),
                      [](char16_t a, char16_t b) { return foldCase(a) == b; });
}

bool matches(const ModSearch& search, std::u16string_view name, std::u16string_view value) {
    name = trimBlanks(name);
    value = trimBlanks(value);
    // Text looks for the folded value inside either the name or the value; the other kinds compare
    // whole texts after trimming blanks.
    switch (search.kind) {
    case ModSearch::Kind::Text:
        return containsFolded(name, search.value) || containsFolded(value, search.value);
    case ModSearch::Kind::Field:
        return equalsFolded(name, search.field);
    case ModSearch::Kind::Value:
        return equalsFolded(value, search.value);
    case ModSearch::Kind::FieldValue:
        return equalsFolded(name, search.field) && equalsFolded(value, search.value);
    }
    return false;
}

// The lines of a file's text, only once a row of it is found.
class FileLines {
public:
    explicit FileLines(std::string_view bytes) : m_bytes(bytes) {}
    // Decodes and splits the file the first time a line is asked for, so files without hits are
    // never decoded. Lines count from 1, and a number outside the file gives the empty text.
    std::u16string line(std::size_t number) {
        if (m_lines.empty() && !m_bytes.empty())
            m_lines = splitLines(decodeCodePage(m_bytes));
        return number >= 1 && number <= m_lines.size() ? m_lines[number - 1] : std::u16string();
    }

private:
    std::string_view m_bytes;
    std::vector<std::u16string> m_lines;
};

} // namespace

std::optional<ModSearch> parseModSearch(std::u16string_view typed) {
    const std::u16string_view text = trimBlanks(typed);
    if (text.empty())
        return std::nullopt;
    ModSearch search;
    const std::size_t equals = text.find(u'=');
    // Without "=", only the value is set, and the kind stays as ModSearch starts it.
    if (equals == std::u16string_view::npos) {
        search.value = foldedName(text);
        return search;
    }
    search.field = foldedName(trimBlanks(text.substr(0, equals)));
    search.value = foldedName(trimBlanks(text.substr(equals + 1)));
    if (search.field.empty() && search.value.empty())
        return std::nullopt;
    // For example, "=arm" gives Value, "Name=" gives Field, and "Name=ARM" gives FieldValue; a
    // lone "=" has already returned nothing.
    search.kind = search.field.empty()   ? ModSearch::Kind::Value
                  : search.value.empty() ? ModSearch::Kind::Field
                                         : ModSearch::Kind::FieldValue;
    return search;
}

std::vector<SearchHit> searchUnitText(std::string_view bytes, const ModSearch& search) {
    std::vector<SearchHit> hits;
    const UnitFileContent content = readUnitBytes(bytes);
    FileLines lines(bytes);
    // Marks the rows that lie in a sub-section, using each section's first row and row count.
    std::vector<bool> inSection(content.rows.size(), false);
    for (const RowSection& section : content.sections)
        std::fill_n(inSection.begin() + std::ptrdiff_t(section.firstRow), section.rowCount, true);
    // Keys are folded names, so a second Name= in another letter case still counts as a repeat.
    std::unordered_set<std::u16string> seen; // the unit's own fields met so far
    for (std::size_t row = 0; row < content.rows.size(); ++row) {
        const UnitRow& unitRow = content.rows[row];
        const std::u16string_view name = trimBlanks(unitRow.name);
        HitPlace place = HitPlace::UnitField;
        // The tests run from outside the unit, to sub-section, to a "//" name. Only a row that
        // holds "=" is added to seen, so a second live row of the same name becomes UnitRepeated.
        // A row without "=" becomes CommentedOut.
        if (row >= content.rowsBeforeUnitEnd)
            place = HitPlace::OutsideUnit;
        else if (inSection[row])
            place = HitPlace::UnitSection;
        else if (name.starts_with(u"//"))
            place = HitPlace::CommentedOut;
        else if (!content.places[row].hasEquals || !seen.insert(foldedName(name)).second)
            place = content.places[row].hasEquals ? HitPlace::UnitRepeated : HitPlace::CommentedOut;
        // A commented-out "//" name is matched without its slashes, so "//Name=x" is found by a
        // search for Name.
        const std::u16string_view matchedName =
            place == HitPlace::CommentedOut && name.starts_with(u"//") ? trimBlanks(name.substr(2)) : name;
        // Rows without "=" are never hits, whatever place they were given.
        if (!content.places[row].hasEquals || !matches(search, matchedName, unitRow.value))
            continue;
        const std::size_t line = content.places[row].line;
        hits.push_back({line, row, place, std::u16string(name), unitRow.value, lines.line(line), {}});
    }
    return hits;
}

std::vector<SearchHit> searchWeaponText(std::string_view bytes, const ModSearch& search) {
    std::vector<SearchHit> hits;
    const WeaponFile file = readWeaponFile(bytes);
    FileLines lines(bytes);
    for (std::size_t row = 0; row < file.rows.size(); ++row) {
        const WeaponRow& weaponRow = file.rows[row];
        if (!weaponRow.hasEquals || !matches(search, weaponRow.key, weaponRow.value))
            continue;
        SearchHit hit;
        hit.line = weaponRow.line;
        hit.row = row;
        // A live row is a weapon row; a dead one is either commented out or stands outside any
        // weapon.
        hit.place = weaponRow.isLive()       ? HitPlace::WeaponRow
                    : weaponRow.commentedOut ? HitPlace::CommentedOut
                                             : HitPlace::OutsideWeapon;
        hit.name = weaponRow.key;
        hit.value = weaponRow.value;
        hit.lineText = lines.line(weaponRow.line);
        // A row inside a weapon is labelled with the weapon's name, followed by a space and its
        // sub-section's header when that header is not empty.
        if (weaponRow.weapon != kNoWeapon) {
            const Weapon& weapon = file.weapons[weaponRow.weapon];
            hit.weapon = weapon.name;
            if (weaponRow.section < weapon.sections.size() &&
                !weapon.sections[weaponRow.section].header.empty())
                hit.weapon += u' ' + weapon.sections[weaponRow.section].header;
        }
        hits.push_back(std::move(hit));
    }
    return hits;
}

ModSearchResult searchFiles(const std::vector<std::string>& unitPaths,
                            const std::vector<std::string>& weaponPaths, const ModSearch& search) {
    // A row found holds the field's name and the value in its line, so a file without them is not read into
    // rows: most of a mod's files are passed over at the cost of one look at each byte.
    // The value first: a field name is in many files, a value sought in few.
    std::vector<FoldedTextFinder> needed;
    // A Text search has only a value, so it keeps any file whose bytes hold that value anywhere.
    if (!search.value.empty())
        needed.emplace_back(search.value);
    if (!search.field.empty())
        needed.emplace_back(search.field);
    const std::size_t count = unitPaths.size() + weaponPaths.size();
    struct Searched {
        std::vector<SearchHit> hits;
        FileIdentity identity;
        std::error_code error;
    };
    std::vector<Searched> searched(count);
    constexpr std::size_t kFilesAtATime = 16;
    // threadsFor is given the file count, the hardware thread count and kFilesAtATime.
    const std::size_t threads = threadsFor(count, std::thread::hardware_concurrency(), kFilesAtATime);
    forEachIndex(count, threads, kFilesAtATime, [&](std::size_t, std::size_t index) {
        // Indexes below unitPaths.size() are unit files; the rest are weapon files, in their own
        // order.
        const bool weapons = index >= unitPaths.size();
        const FileBytes file =
            readWholeFile(weapons ? weaponPaths[index - unitPaths.size()] : unitPaths[index]);
        Searched& result = searched[index];
        if (file.error) {
            result.error = file.error;
            return true;
        }
        const std::string_view bytes = file.bytes;
        if (!std::all_of(needed.begin(), needed.end(),
                         [&](const FoldedTextFinder& text) { return text.foundIn(bytes); }))
            return true;
        result.hits = weapons ? searchWeaponText(bytes, search) : searchUnitText(bytes, search);
        // identityOf runs only for files that have hits.
        if (!result.hits.empty())
            result.identity = identityOf(bytes);
        return true;
    });
    ModSearchResult result;
    // Gathered in index order, so the units come first, then the weapons, as the paths were given,
    // whatever order the threads finished in.
    for (std::size_t index = 0; index < count; ++index) {
        const bool weapons = index >= unitPaths.size();
        const std::string& path = weapons ? weaponPaths[index - unitPaths.size()] : unitPaths[index];
        Searched& file = searched[index];
        if (file.error) {
            result.unreadable.push_back({path, file.error});
            continue;
        }
        if (file.hits.empty())
            continue;
        result.hitCount += file.hits.size();
        result.files.push_back({path, weapons, file.identity, std::move(file.hits)});
    }
    return result;
}

std::optional<std::u16string> replacedValue(const ModSearch& search, std::u16string_view value,
                                            std::u16string_view replacement) {
    std::u16string result;
    // Replaces each occurrence of the folded value, in any case, from left to right without
    // overlap. For example, "ArmTank" with search "arm" and replacement "cor" gives "corTank".
    if (search.kind == ModSearch::Kind::Text) {
        std::size_t at = 0;
        const std::u16string_view part = search.value;
        while (at < value.size()) {
            const auto found =
                std::search(value.begin() + std::ptrdiff_t(at), value.end(), part.begin(), part.end(),
                            [](char16_t a, char16_t b) { return foldCase(a) == b; });
            const std::size_t index = std::size_t(found - value.begin());
            result.append(value.substr(at, index - at));
            if (found == value.end()) {
                at = value.size();
                break;
            }
            result.append(replacement);
            at = index + part.size();
        }
    } else {
        // The other kinds replace the whole value but keep the blanks around it, and the
        // replacement's own blanks are trimmed; " 100 " with "200 " gives " 200 ".
        const std::u16string_view kept = trimBlanks(value);
        const std::size_t before = std::size_t(kept.data() - value.data());
        result.append(value.substr(0, before));
        result.append(trimBlanks(replacement));
        result.append(value.substr(before + kept.size()));
    }
    // An unchanged result gives nullopt, so a replacement equal to the current value does nothing.
    if (result == value)
        return std::nullopt;
    return result;
}

} // namespace nirb::core
