#include "core/weapon_checker.h"

#include "core/folded_name_table.h"
#include "core/utf8.h"
#include "core/value_kind.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace nirb::core {

namespace {

std::string quoted(std::u16string_view text) {
    std::string out;
    out += '\'';
    appendUtf8(text, out);
    out += '\'';
    return out;
}

const char* stopMessage(WeaponReadStop::Reason reason) {
    switch (reason) {
    case WeaponReadStop::Reason::UnclosedWeapon:
        return "This weapon's braces { } are not closed; the file's weapons are read up to here";
    case WeaponReadStop::Reason::RowOutsideWeapon:
        return "A key set outside every weapon; the file's weapons are read up to here";
    case WeaponReadStop::Reason::StrayBrace:
        return "A brace that belongs to no weapon; the file's weapons are read up to here";
    }
    return "";
}

} // namespace

std::u16string dottedSection(std::u16string_view header) {
    std::u16string dotted;
    for (const char16_t c : header) {
        if (c == u'[') {
            if (!dotted.empty())
                dotted += u'.';
        } else if (c != u']') {
            dotted += c;
        }
    }
    return foldedName(dotted);
}

namespace {

std::size_t column(const LineSpan& span) {
    return span.begin + 1;
}

// A weapon's ID as a number, when its value is one.
std::optional<double> idOf(std::u16string_view value) {
    if (!isNumber(value))
        return std::nullopt;
    return std::strtod(toUtf8(value).c_str(), nullptr);
}

class WeaponFileCheck {
public:
    WeaponFileCheck(const WeaponFile& file, WeaponCheckCatalog* catalog) : m_file(file), m_catalog(catalog) {}

    std::vector<WeaponProblem> run() {
        if (std::optional<WeaponProblem> stop = stopProblemOf(m_file))
            m_problems.push_back(std::move(*stop));
        for (const Weapon& weapon : m_file.weapons)
            checkWeapon(weapon);
        std::stable_sort(m_problems.begin(), m_problems.end(),
                         [](const WeaponProblem& a, const WeaponProblem& b) { return a.line < b.line; });
        return std::move(m_problems);
    }
    std::vector<WeaponProblem> runWeapon(std::size_t weapon) {
        if (weapon < m_file.weapons.size())
            checkWeapon(m_file.weapons[weapon]);
        std::stable_sort(m_problems.begin(), m_problems.end(),
                         [](const WeaponProblem& a, const WeaponProblem& b) { return a.line < b.line; });
        return std::move(m_problems);
    }

private:
    void checkWeapon(const Weapon& weapon) {
        // (section, key in small letters) -> the line that set it first
        std::unordered_map<std::u16string, std::size_t> seen;
        bool damageDefault = false;
        std::vector<std::u16string> sections;
        for (const WeaponSection& section : weapon.sections)
            sections.push_back(dottedSection(section.header));
        for (std::size_t i = weapon.firstRow; i < weapon.firstRow + weapon.rowCount; ++i) {
            const WeaponRow& row = m_file.rows[i];
            if (!row.isLive())
                continue;
            const std::u16string folded = foldedName(row.key);
            const std::u16string& section = sections[row.section];
            const auto [first, isNew] = seen.emplace(section + u'\n' + folded, row.line);
            if (!isNew) {
                std::string where = "[";
                appendUtf8(weapon.name, where);
                where += "]";
                appendUtf8(weapon.sections[row.section].header, where);
                add("set-twice", CheckLevel::Warning, row.line, column(row.keySpan),
                    quoted(row.key) + " is set twice in " + where + " (lines " +
                        std::to_string(first->second) + " and " + std::to_string(row.line) + ")");
            }
            if (section == u"damage") {
                damageDefault = damageDefault || folded == u"default";
                if (auto message = wrongKindMessage(FieldKind::Number, row.key, row.value))
                    add("wrong-kind", CheckLevel::Warning, row.line, column(row.valueSpan),
                        std::move(*message));
                continue;
            }
            // Custom parameters are the mod's own: any key, any value.
            if (section == u"customparams" || section.starts_with(u"customparams."))
                continue;
            if (m_catalog)
                checkKey(row, section.empty() ? row.key : section + u'.' + row.key);
        }
        if (!damageDefault) {
            add(rule::kMissingDamage.data(), CheckLevel::Note, weapon.line, column(weapon.nameSpan),
                "Weapon " + quoted(weapon.name) + " has no [DAMAGE] default");
        }
    }

    void checkKey(const WeaponRow& row, std::u16string_view key) {
        const FieldSuggester::Answer answer = m_catalog->suggester().ask(key);
        const Catalog& catalog = m_catalog->catalog();
        if (!answer.known) {
            if (answer.suggestion >= 0) {
                add("unknown-field", CheckLevel::Warning, row.line, column(row.keySpan),
                    "Unknown key " + quoted(key) + "; did you mean " +
                        quoted(catalog.fieldNames[std::size_t(answer.suggestion)]) + "?");
            } else {
                add("unknown-field", CheckLevel::Note, row.line, column(row.keySpan),
                    quoted(key) + " is not in the weapon catalog");
            }
            return;
        }
        const auto entry = static_cast<std::size_t>(answer.entry);
        const FieldKind kind =
            entry < catalog.fieldKinds.size() ? catalog.fieldKinds[entry] : FieldKind::None;
        if (auto message = wrongKindMessage(kind, row.key, row.value))
            add("wrong-kind", CheckLevel::Warning, row.line, column(row.valueSpan), std::move(*message));
    }

    void add(const char* rule, CheckLevel level, std::size_t line, std::size_t col, std::string message) {
        m_problems.push_back({rule, level, line, col, std::move(message)});
    }

    const WeaponFile& m_file;
    WeaponCheckCatalog* m_catalog;
    std::vector<WeaponProblem> m_problems;
};

} // namespace

WeaponCheckCatalog::WeaponCheckCatalog(const Catalog& catalog) : m_catalog(catalog), m_suggester(catalog) {}

std::vector<WeaponProblem> checkWeaponFile(const WeaponFile& file, WeaponCheckCatalog* catalog) {
    return WeaponFileCheck(file, catalog).run();
}

std::optional<WeaponProblem> stopProblemOf(const WeaponFile& file) {
    if (!file.stop)
        return std::nullopt;
    return WeaponProblem{"broken-file", CheckLevel::Error, file.stop->line, 1,
                         stopMessage(file.stop->reason)};
}

std::vector<WeaponProblem> checkWeaponOf(const WeaponFile& file, std::size_t weapon,
                                         WeaponCheckCatalog* catalog) {
    return WeaponFileCheck(file, catalog).runWeapon(weapon);
}

std::vector<WeaponProblem> ModWeaponCheck::addFile(const std::string& path, const WeaponFile& file) {
    std::vector<WeaponProblem> problems;
    const auto placeText = [this](std::size_t place) {
        return m_places[place].path + ":" + std::to_string(m_places[place].line);
    };
    for (const Weapon& weapon : file.weapons) {
        const std::size_t place = m_places.size();
        m_places.push_back({path, weapon.line, weapon.name});
        const auto [name, isNew] = m_names.emplace(foldedName(weapon.name), place);
        if (!isNew) {
            problems.push_back({"duplicate-weapon", CheckLevel::Error, weapon.line, column(weapon.nameSpan),
                                "Weapon " + quoted(weapon.name) + " is defined twice: here and at " +
                                    placeText(name->second)});
        }
        // The weapon's own ID: the last one it sets, as the game reads it.
        const WeaponRow* id = nullptr;
        for (std::size_t i = weapon.firstRow; i < weapon.firstRow + weapon.rowCount; ++i) {
            const WeaponRow& row = file.rows[i];
            if (row.isLive() && row.section == 0 && foldedName(row.key) == u"id")
                id = &row;
        }
        if (!id)
            continue;
        const std::optional<double> number = idOf(id->value);
        if (!number)
            continue;
        const auto [other, idIsNew] = m_ids.emplace(*number, place);
        if (!idIsNew) {
            problems.push_back({"duplicate-weapon-id", CheckLevel::Warning, id->line, column(id->valueSpan),
                                "ID " + toUtf8(id->value) + " is also the ID of weapon " +
                                    quoted(m_places[other->second].weapon) + " (" + placeText(other->second) +
                                    ")"});
        }
    }
    std::stable_sort(problems.begin(), problems.end(),
                     [](const WeaponProblem& a, const WeaponProblem& b) { return a.line < b.line; });
    return problems;
}

} // namespace nirb::core
