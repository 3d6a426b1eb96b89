#include "core/weapon_rewrite.h"

#include "core/blanks.h"
#include "core/code_page.h"
#include "core/sourced_row.h"
#include "core/text_lines.h"
#include "core/unit_rewrite.h"

#include <algorithm>
#include <tuple>

namespace nirb::core {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Where each line of a text stands: its first byte, its length and the length of its line end.
struct LinePlace {
    std::size_t begin = 0;
    std::size_t length = 0;
    std::size_t endLength = 0;

    std::size_t next() const { return begin + length + endLength; }
};

std::vector<LinePlace> linePlaces(std::string_view text) {
    std::vector<LinePlace> places;
    ByteLineReader lines(text);
    std::string_view line;
    while (lines.next(line)) {
        LinePlace place;
        place.begin = static_cast<std::size_t>(line.data() - text.data());
        place.length = line.size();
        const std::size_t end = place.begin + line.size();
        if (end < text.size())
            place.endLength = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
        places.push_back(place);
    }
    return places;
}

std::string_view lineText(std::string_view text, const LinePlace& place) {
    return text.substr(place.begin, place.length);
}
std::string_view lineEndOf(std::string_view text, const LinePlace& place) {
    return text.substr(place.begin + place.length, place.endLength);
}

// The line end a file uses: its first one, or CR LF in a file of one line.
std::string_view fileLineEnd(std::string_view text) {
    const std::size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos)
        return "\r\n";
    return text.substr(at, text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1);
}

std::string_view indentationOf(std::string_view line) {
    std::size_t end = 0;
    while (end < line.size() && isBlank(line[end]))
        ++end;
    return line.substr(0, end);
}

// A row's line as the rewriter will find it: the name and value as splitRowLine cuts them, decoded.
struct RawRow {
    std::u16string name;
    std::u16string value;
};
std::vector<RawRow> rawRows(std::string_view text) {
    std::vector<RawRow> rows;
    ByteLineReader lines(text);
    std::string_view line;
    while (lines.next(line)) {
        if (line.find(';') == std::string_view::npos)
            continue;
        const RowLineParts parts = splitRowLine(line);
        rows.push_back({decodeCodePage(line.substr(parts.nameBegin, parts.nameEnd - parts.nameBegin)),
                        decodeCodePage(line.substr(parts.valueBegin, parts.valueEnd - parts.valueBegin))});
    }
    return rows;
}

// The raw value with the text between the blanks around it replaced by value.
std::u16string valueInPlace(std::u16string_view raw, std::u16string_view value) {
    const std::u16string_view trimmed = trimBlanks(raw);
    if (trimmed.empty() && !raw.empty()) // only blanks: the new value goes after them
        return std::u16string(raw) + std::u16string(value);
    const std::size_t lead = static_cast<std::size_t>(trimmed.data() - raw.data());
    std::u16string out(raw.substr(0, lead));
    out += value;
    out += raw.substr(lead + trimmed.size());
    return out;
}

// Why an added row cannot stand on a line of its own as `key=value;`, or nothing when it can.
std::optional<UnwritableField> checkAddedRow(std::size_t row, const WeaponRowEdit& added,
                                             std::size_t indentation) {
    for (const char16_t c : added.key) {
        if (c == u';' || c == u'=' || c == u'\r' || c == u'\n')
            return UnwritableField{row, UnwritableField::Reason::EndsValue, c, 0, true};
    }
    if (const std::size_t at = findUnencodable(added.key); at != std::u16string_view::npos)
        return UnwritableField{row, UnwritableField::Reason::NotInCodePage, added.key[at], 0, true};
    if (auto bad = checkValue(row, added.value))
        return bad;
    const std::size_t length = indentation + added.key.size() + added.value.size() + 2;
    if (length > kMaxLineLength)
        return UnwritableField{row, UnwritableField::Reason::LineTooLong, 0, length};
    return std::nullopt;
}

// Whether a line after this one stands where this one does: inside the same braces. A row line is followed
// so when nothing but blanks stands before its key and no brace after its ";" (a weapon written on one
// line, "[V] { b=6; }", has no line inside it); a line opening a weapon, when no "}" follows its last "{".
bool followedInside(std::string_view line, bool rowLine) {
    const std::string_view code = line.substr(0, line.find("//"));
    if (!rowLine) {
        const std::size_t open = code.rfind('{');
        return open != std::string_view::npos && code.find('}', open) == std::string_view::npos;
    }
    const std::string_view trimmed = trimBlanks(code);
    if (trimmed.empty() || trimmed.front() == '[' || trimmed.front() == '{' || trimmed.front() == '}')
        return false;
    const std::size_t semicolon = code.find(';');
    return semicolon == std::string_view::npos ||
           code.find_first_of("{}", semicolon) == std::string_view::npos;
}

// One row of the text handed to the unit rewriter.
struct Entry {
    std::size_t oldRow = kNone; // the row of the file read, for kept rows and rows outside weapons
    std::size_t edit = kNone;   // the caller's row, for rows of weapons
    std::size_t weapon = kNoWeapon;
    std::size_t section = 0;
    std::size_t line = 0;         // where it stands in the file read (an added row: where it follows)
    std::size_t inserted = kNone; // in the lines put in ahead of the rewriter
};

// A line put into the file before the unit rewriter runs: the first row added to a section that keeps no
// row of its own, which has no row line to follow.
struct InsertedLine {
    std::size_t afterLine = 0; // counted from 1
    std::size_t edit = 0;
    std::string indentation;
};

} // namespace

std::vector<WeaponRowEdit> weaponRowEdits(const WeaponFile& read) {
    std::vector<WeaponRowEdit> rows;
    for (std::size_t i = 0; i < read.rows.size(); ++i) {
        const WeaponRow& row = read.rows[i];
        if (row.weapon != kNoWeapon)
            rows.push_back({row.key, row.value, i, row.weapon, row.section});
    }
    return rows;
}

namespace {

std::optional<WrittenUnit> writeWeaponRows(std::string_view source, const WeaponFile& read,
                                           const std::vector<WeaponRowEdit>& rows) {
    // The caller's kept rows by the row they stand for; added rows fit their weapon and section.
    std::vector<std::size_t> editOfRow(read.rows.size(), kNone);
    std::optional<std::size_t> previous;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const WeaponRowEdit& row = rows[i];
        if (row.sourceRow) {
            const std::size_t at = *row.sourceRow;
            if (at >= read.rows.size() || read.rows[at].weapon == kNoWeapon ||
                (previous && at <= *previous) || read.rows[at].key != row.key)
                return std::nullopt;
            editOfRow[at] = i;
            previous = at;
        } else if (row.weapon >= read.weapons.size() ||
                   row.section >= read.weapons[row.weapon].sections.size()) {
            return std::nullopt;
        }
    }

    // The rows that stay, in file order.
    std::vector<Entry> entries;
    entries.reserve(read.rows.size() + rows.size());
    for (std::size_t j = 0; j < read.rows.size(); ++j) {
        const WeaponRow& row = read.rows[j];
        if (row.weapon == kNoWeapon || editOfRow[j] != kNone)
            entries.push_back({j, editOfRow[j], row.weapon, row.section, row.line});
    }

    // Each added row after the row of its section before it in rows, so that the file holds the rows in
    // their order; the first of a section without one on a line put in for it.
    const std::vector<LinePlace> lines = linePlaces(source);
    std::vector<InsertedLine> inserted;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const WeaponRowEdit& row = rows[i];
        if (row.sourceRow)
            continue;
        auto last = std::find_if(entries.rbegin(), entries.rend(), [&](const Entry& entry) {
            return entry.edit != kNone && entry.edit < i && entry.weapon == row.weapon &&
                   entry.section == row.section;
        });
        if (last != entries.rend()) {
            const Entry anchor = *last;
            // An added row before it was placed so already.
            if (anchor.oldRow != kNone && !followedInside(lineText(source, lines[anchor.line - 1]), true))
                return std::nullopt;
            entries.insert(last.base(), Entry{kNone, i, row.weapon, row.section, anchor.line});
            continue;
        }
        const Weapon& weapon = read.weapons[row.weapon];
        InsertedLine line{weapon.openLine, i, {}};
        for (std::size_t j = weapon.firstRow; j < weapon.firstRow + weapon.rowCount; ++j) {
            if (read.rows[j].section == row.section)
                line.afterLine = read.rows[j].line;
        }
        if (line.afterLine == 0 || line.afterLine > lines.size() ||
            !followedInside(lineText(source, lines[line.afterLine - 1]), line.afterLine != weapon.openLine))
            return std::nullopt;
        line.indentation = indentationOf(lineText(source, lines[line.afterLine - 1]));
        if (line.afterLine == weapon.openLine)
            line.indentation += '\t';
        if (auto bad = checkAddedRow(i, row, line.indentation.size()))
            return WrittenUnit(*bad);
        const auto after = std::find_if(entries.begin(), entries.end(),
                                        [&](const Entry& entry) { return entry.line > line.afterLine; });
        entries.insert(after, Entry{kNone, i, row.weapon, row.section, line.afterLine, inserted.size()});
        inserted.push_back(std::move(line));
    }

    // The lines put in, in the order of the lines they follow.
    std::string text;
    if (!inserted.empty()) {
        std::vector<std::size_t> order(inserted.size());
        for (std::size_t k = 0; k < order.size(); ++k)
            order[k] = k;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return inserted[a].afterLine < inserted[b].afterLine;
        });
        text.reserve(source.size() + 256);
        std::size_t copied = 0;
        for (const std::size_t k : order) {
            const InsertedLine& line = inserted[k];
            const LinePlace& place = lines[line.afterLine - 1];
            const std::string_view end = lineEndOf(source, place);
            text.append(source.substr(copied, place.next() - copied));
            copied = place.next();
            const WeaponRowEdit& row = rows[line.edit];
            if (end.empty())
                text += fileLineEnd(source);
            text += line.indentation;
            text += *encodeCodePage(row.key); // checked above
            text += '=';
            text += *encodeCodePage(row.value);
            text += ';';
            text += end;
        }
        text.append(source.substr(copied));
        source = text;
    }

    // The text the rewriter walks: every row line of the file, with the lines put in among them.
    const std::vector<RawRow> raw = rawRows(source);
    std::vector<SourcedRow> sourced;
    sourced.reserve(entries.size());
    std::size_t rowLine = 0;    // the row line of source the next kept entry stands on
    std::size_t oldRowSeen = 0; // the rows of the file read that rowLine has passed
    for (const Entry& entry : entries) {
        if (entry.oldRow == kNone && entry.inserted == kNone) {
            const WeaponRowEdit& row = rows[entry.edit];
            sourced.push_back({row.key, row.value, std::nullopt});
            continue;
        }
        // Rows of the file read that no entry keeps were removed; their lines are still in source.
        if (entry.oldRow != kNone) {
            rowLine += entry.oldRow - oldRowSeen;
            oldRowSeen = entry.oldRow + 1;
        } else {
            // A line put in stands right after the file's rows up to its line.
            std::size_t before = oldRowSeen;
            while (before < read.rows.size() && read.rows[before].line <= inserted[entry.inserted].afterLine)
                ++before;
            rowLine += before - oldRowSeen;
            oldRowSeen = before;
        }
        if (rowLine >= raw.size())
            return std::nullopt;
        std::u16string value = raw[rowLine].value;
        if (entry.oldRow != kNone && entry.edit != kNone &&
            rows[entry.edit].value != read.rows[entry.oldRow].value)
            value = valueInPlace(value, rows[entry.edit].value);
        sourced.push_back({raw[rowLine].name, std::move(value), rowLine});
        ++rowLine;
    }

    std::optional<WrittenUnit> written = rewriteUnitRows(source, sourced);
    if (written) {
        if (auto* bad = std::get_if<UnwritableField>(&*written))
            bad->row = entries[bad->row].edit;
    }
    return written;
}

// Whether two readings of a weapon file define the same weapons and stop at the same kind of place.
bool sameWeapons(const WeaponFile& a, const WeaponFile& b) {
    if (a.weapons.size() != b.weapons.size() || a.stop.has_value() != b.stop.has_value())
        return false;
    for (std::size_t i = 0; i < a.weapons.size(); ++i) {
        if (a.weapons[i].name != b.weapons[i].name)
            return false;
    }
    return true;
}

// Each row of the weapons as (weapon, section, key, value), in order: where it stands and what it says.
using RowPlace = std::tuple<std::size_t, std::u16string, std::u16string, std::u16string>;
std::vector<RowPlace> placesOf(const WeaponFile& file, const std::vector<WeaponRowEdit>& rows) {
    std::vector<RowPlace> places;
    places.reserve(rows.size());
    for (const WeaponRowEdit& row : rows) {
        const std::size_t weapon = row.sourceRow ? file.rows[*row.sourceRow].weapon : row.weapon;
        const std::size_t section = row.sourceRow ? file.rows[*row.sourceRow].section : row.section;
        places.emplace_back(weapon, file.weapons[weapon].sections[section].header, row.key,
                            std::u16string(trimBlanks(row.value)));
    }
    std::sort(places.begin(), places.end());
    return places;
}

} // namespace

std::optional<WrittenUnit> rewriteWeaponRows(std::string_view source, const WeaponFile& read,
                                             const std::vector<WeaponRowEdit>& rows) {
    std::optional<WrittenUnit> written = writeWeaponRows(source, read, rows);
    // Lines that hold more than one thing (a header, a brace and a key on one line, bytes the reader cannot
    // follow) can make a written file read otherwise than asked: other weapons, or rows in other sections.
    // Such a file is never written.
    if (written) {
        if (const auto* text = std::get_if<std::string>(&*written)) {
            const WeaponFile back = readWeaponFile(*text);
            if (!sameWeapons(back, read) || placesOf(back, weaponRowEdits(back)) != placesOf(read, rows))
                return std::nullopt;
        }
    }
    return written;
}

namespace {

// The first and last lines of a weapon's block, when both hold nothing of another weapon: the header's line
// begins with its "[", and the line of its closing "}" holds nothing but closing braces up to a comment.
std::optional<std::pair<std::size_t, std::size_t>>
blockLines(std::string_view source, const std::vector<LinePlace>& lines, const Weapon& weapon) {
    if (weapon.closeLine == 0 || weapon.closeLine > lines.size() || weapon.line == 0)
        return std::nullopt;
    const std::string_view header = trimBlanks(lineText(source, lines[weapon.line - 1]));
    std::string_view close = lineText(source, lines[weapon.closeLine - 1]);
    close = trimBlanks(close.substr(0, close.find("//")));
    if (!header.starts_with('[') || close.find_first_not_of("} \t") != std::string_view::npos)
        return std::nullopt;
    return std::pair{weapon.line, weapon.closeLine};
}

bool nameWritable(std::u16string_view name) {
    return !name.empty() && trimBlanks(name).size() == name.size() &&
           name.find_first_of(u"[]{};\r\n") == std::u16string_view::npos &&
           name.find(u"//") == std::u16string_view::npos &&
           findUnencodable(name) == std::u16string_view::npos;
}

} // namespace

WeaponBlockEdit duplicateWeapon(std::string_view source, const WeaponFile& read, std::size_t weapon,
                                std::u16string_view newName) {
    if (weapon >= read.weapons.size())
        return {std::nullopt, WeaponBlockRefusal::NoSuchWeapon};
    const Weapon& original = read.weapons[weapon];
    const std::vector<LinePlace> lines = linePlaces(source);
    const auto block = blockLines(source, lines, original);
    if (!block)
        return {std::nullopt, WeaponBlockRefusal::NotWhole};
    if (!nameWritable(newName))
        return {std::nullopt, WeaponBlockRefusal::NameUnwritable};
    const LinePlace& first = lines[block->first - 1];
    const LinePlace& last = lines[block->second - 1];
    const std::size_t nameBegin = first.begin + original.nameSpan.begin;
    const std::size_t nameEnd = first.begin + original.nameSpan.end;

    std::string out;
    out.reserve(source.size() + (last.next() - first.begin) + newName.size() + 2);
    out.append(source.substr(0, last.next()));
    const bool endFirst = last.endLength == 0;
    if (endFirst)
        out += fileLineEnd(source);
    out.append(source.substr(first.begin, nameBegin - first.begin));
    out += *encodeCodePage(newName); // checked above
    const std::size_t copyEnd = endFirst ? last.begin + last.length : last.next();
    out.append(source.substr(nameEnd, copyEnd - nameEnd));
    out.append(source.substr(last.next()));
    return {std::move(out), WeaponBlockRefusal::NoSuchWeapon};
}

WeaponBlockEdit renameWeapon(std::string_view source, const WeaponFile& read, std::size_t weapon,
                             std::u16string_view newName) {
    if (weapon >= read.weapons.size())
        return {std::nullopt, WeaponBlockRefusal::NoSuchWeapon};
    if (!nameWritable(newName))
        return {std::nullopt, WeaponBlockRefusal::NameUnwritable};
    const Weapon& renamed = read.weapons[weapon];
    const std::vector<LinePlace> lines = linePlaces(source);
    if (renamed.line == 0 || renamed.line > lines.size())
        return {std::nullopt, WeaponBlockRefusal::NoSuchWeapon};
    const std::size_t begin = lines[renamed.line - 1].begin + renamed.nameSpan.begin;
    std::string out(source.substr(0, begin));
    out += *encodeCodePage(newName); // checked above
    out.append(source.substr(lines[renamed.line - 1].begin + renamed.nameSpan.end));
    return {std::move(out), WeaponBlockRefusal::NoSuchWeapon};
}

WeaponBlockEdit removeWeapon(std::string_view source, const WeaponFile& read, std::size_t weapon) {
    if (weapon >= read.weapons.size())
        return {std::nullopt, WeaponBlockRefusal::NoSuchWeapon};
    const std::vector<LinePlace> lines = linePlaces(source);
    const auto block = blockLines(source, lines, read.weapons[weapon]);
    if (!block)
        return {std::nullopt, WeaponBlockRefusal::NotWhole};
    std::string out(source.substr(0, lines[block->first - 1].begin));
    out.append(source.substr(lines[block->second - 1].next()));
    return {std::move(out), WeaponBlockRefusal::NoSuchWeapon};
}

} // namespace nirb::core
