#include "lsp/weapon_features.h"

#include "core/blanks.h"
#include "core/field_suggester.h"
#include "core/weapon_file.h"
#include "lsp/protocol_json.h"
#include "lsp/weapon_index.h"

#include <set>

namespace nirb::lsp {

namespace {

using nlohmann::json;

constexpr int kCompletionField = 5;

// The engine's name of a weapon's section in small letters, as the catalog writes its keys' prefix:
// "" for the weapon's own rows, "[SHIELD]" -> "shield", "[a][b]" -> "a.b".
std::u16string sectionPrefix(const core::Weapon& weapon, std::size_t section) {
    std::u16string dotted;
    if (section >= weapon.sections.size())
        return dotted;
    for (const char16_t c : weapon.sections[section].header) {
        if (c == u'[') {
            if (!dotted.empty())
                dotted += u'.';
        } else if (c != u']') {
            dotted += c;
        }
    }
    return core::foldedName(dotted);
}

// The name the catalog knows a row's key by: "section.key" in a sub-section.
std::u16string catalogKey(const core::WeaponFile& file, const core::WeaponRow& row) {
    const std::u16string section = sectionPrefix(file.weapons[row.weapon], row.section);
    return section.empty() ? row.key : section + u'.' + row.key;
}

// The part of its line a problem is about: the key, value or weapon name that starts at its column, else
// the line from that column on (the whole line when that is empty).
TextRange problemRange(const core::WeaponFile& file, const core::WeaponProblem& problem,
                       std::u16string_view lineText) {
    const std::size_t line = problem.line > 0 ? problem.line - 1 : 0;
    const std::size_t begin = problem.column > 0 ? std::min(problem.column - 1, lineText.size()) : 0;
    std::size_t end = lineText.size();
    for (const core::WeaponRow& row : file.rows) {
        if (row.line != problem.line)
            continue;
        if (row.keySpan.begin == begin && row.keySpan.end > begin)
            end = row.keySpan.end;
        else if (row.valueSpan.begin == begin && row.valueSpan.end > begin)
            end = row.valueSpan.end;
    }
    for (const core::Weapon& weapon : file.weapons) {
        if (weapon.line == problem.line && weapon.nameSpan.begin == begin && weapon.nameSpan.end > begin)
            end = weapon.nameSpan.end;
    }
    end = std::min(end, lineText.size());
    if (begin >= end)
        return {{line, 0}, {line, lineText.size()}};
    return {{line, begin}, {line, end}};
}

// The live row whose key stands on a problem's column, or nullptr.
const core::WeaponRow* rowOfKey(const core::WeaponFile& file, const core::WeaponProblem& problem) {
    for (const core::WeaponRow& row : file.rows) {
        if (row.line == problem.line && row.keySpan.begin + 1 == problem.column && row.isLive())
            return &row;
    }
    return nullptr;
}

// The key a misspelt one likely meant, spelt as the catalog spells it, when it belongs to the same section:
// only the key is replaced, never moved to another section.
std::optional<std::u16string> replacementKey(const core::WeaponFile& file, const core::WeaponRow& row,
                                             core::WeaponCheckCatalog& catalog) {
    const core::FieldSuggester::Answer answer = catalog.suggester().ask(catalogKey(file, row));
    if (answer.known || answer.suggestion < 0)
        return std::nullopt;
    const std::u16string& name = catalog.catalog().fieldNames[std::size_t(answer.suggestion)];
    const std::u16string section = sectionPrefix(file.weapons[row.weapon], row.section);
    if (section.empty())
        return name.find(u'.') == std::u16string::npos ? std::optional<std::u16string>(name) : std::nullopt;
    const std::size_t prefix = section.size() + 1;
    if (name.size() <= prefix || core::foldedName(name.substr(0, prefix)) != section + u'.')
        return std::nullopt;
    return name.substr(prefix);
}

// The live row standing on line (from 0), or nullptr.
const core::WeaponRow* liveRowOnLine(const core::WeaponFile& file, std::size_t line) {
    for (const core::WeaponRow& row : file.rows) {
        if (row.line == line + 1 && row.weapon != core::kNoWeapon && !row.commentedOut)
            return &row;
    }
    return nullptr;
}

} // namespace

std::vector<UnitDiagnostic> weaponDiagnostics(const DocumentText& text, core::WeaponCheckCatalog* catalog,
                                              bool notes, const std::string& fileName,
                                              const core::CheckConfig* config,
                                              const core::ModWeaponCheck* earlierFiles) {
    const core::WeaponFile file = core::readWeaponFile(codePageBytes(text.text()));
    std::vector<core::WeaponProblem> problems = core::checkWeaponFile(file, catalog);
    // A weapon name or an ID given twice in the file, or given already by the mod's files before it.
    core::ModWeaponCheck mod = earlierFiles ? *earlierFiles : core::ModWeaponCheck();
    for (core::WeaponProblem& problem : mod.addFile(fileName, file))
        problems.push_back(std::move(problem));
    std::vector<UnitDiagnostic> diagnostics;
    for (core::WeaponProblem& problem : problems) {
        if (config) {
            const std::optional<core::CheckLevel> level = config->levelOf(problem.rule, problem.level);
            if (!level)
                continue; // the mod turned the rule off
            problem.level = *level;
        }
        if (problem.level == core::CheckLevel::Note && !notes)
            continue;
        UnitDiagnostic diagnostic;
        diagnostic.range = problemRange(file, problem, text.line(problem.line > 0 ? problem.line - 1 : 0));
        diagnostic.code = problem.rule;
        diagnostic.message = problem.message;
        diagnostic.note = problem.level == core::CheckLevel::Note;
        diagnostic.error = problem.level == core::CheckLevel::Error;
        if (catalog && problem.rule == "unknown-field" && !diagnostic.note) {
            if (const core::WeaponRow* row = rowOfKey(file, problem))
                diagnostic.replacement = replacementKey(file, *row, *catalog);
        }
        diagnostics.push_back(std::move(diagnostic));
    }
    std::stable_sort(diagnostics.begin(), diagnostics.end(),
                     [](const UnitDiagnostic& a, const UnitDiagnostic& b) {
                         return a.range.start.line < b.range.start.line;
                     });
    return diagnostics;
}

json weaponHover(const DocumentText& text, TextPosition at, core::WeaponCheckCatalog& catalog) {
    const core::WeaponFile file = core::readWeaponFile(codePageBytes(text.text()));
    const core::WeaponRow* row = liveRowOnLine(file, at.line);
    if (!row || row->key.empty() || at.character < row->keySpan.begin || at.character > row->keySpan.end)
        return nullptr;
    const core::FieldSuggester::Answer answer = catalog.suggester().ask(catalogKey(file, *row));
    if (answer.entry < 0)
        return nullptr;
    const core::Catalog& fields = catalog.catalog();
    const auto entry = std::size_t(answer.entry);
    std::string value = "**" + utf8(row->key) + "**";
    if (entry < fields.fieldTips.size() && !fields.fieldTips[entry].empty())
        value += " — " + utf8(fields.fieldTips[entry]);
    if (entry < fields.fieldHelp.size() && !fields.fieldHelp[entry].empty())
        value += "\n\n" + utf8(fields.fieldHelp[entry]);
    return markdownHover(value, at.line, row->keySpan.begin, row->keySpan.end);
}

json weaponCompletion(const DocumentText& text, TextPosition at, core::WeaponCheckCatalog& catalog) {
    json items = json::array();
    const json none = {{"isIncomplete", false}, {"items", json::array()}};
    const std::u16string_view line = text.line(at.line);
    const std::size_t column = std::min(at.character, line.size());
    std::size_t begin = 0;
    while (begin < column && core::isBlank(line[begin]))
        ++begin;
    const std::u16string_view typed = line.substr(begin, column - begin);
    if (typed.find_first_of(u"=;[]{}/") != std::u16string_view::npos)
        return none;
    // The line being typed is read as a row, ";" added when it has none yet, to know its weapon's section.
    // Put together rather than inserted into: GCC 12 at -O3 takes insert() here for an overlapping copy.
    const std::u16string_view whole = text.text();
    std::u16string probe;
    if (line.find(u';') == std::u16string_view::npos) {
        const std::size_t end = std::min(text.offsetOf({at.line, line.size()}), whole.size());
        probe.reserve(whole.size() + 1);
        probe.append(whole.substr(0, end));
        probe.push_back(u';');
        probe.append(whole.substr(end));
    } else {
        probe.assign(whole);
    }
    const core::WeaponFile file = core::readWeaponFile(codePageBytes(probe));
    const core::WeaponRow* row = liveRowOnLine(file, at.line);
    if (!row)
        return none;
    const std::u16string section = sectionPrefix(file.weapons[row->weapon], row->section);
    // [DAMAGE] names units, [customparams] the mod's own keys: the catalog has no list of them.
    if (section == u"damage" || section == u"customparams" || section.starts_with(u"customparams."))
        return none;
    const std::u16string prefix = section.empty() ? u"" : section + u'.';
    const std::u16string folded = prefix + core::foldedName(typed);
    std::set<std::u16string> offered;
    for (const std::u16string& name : catalog.catalog().fieldNames) {
        if (name.size() <= prefix.size() || name.size() < folded.size() ||
            core::foldedName(name.substr(0, folded.size())) != folded)
            continue;
        const std::u16string key = name.substr(prefix.size());
        if (section.empty() && key.find(u'.') != std::u16string::npos)
            continue;
        if (offered.insert(core::foldedName(key)).second)
            items.push_back(completionItem(key, kCompletionField, at.line, begin, column, typed));
    }
    return {{"isIncomplete", false}, {"items", std::move(items)}};
}

} // namespace nirb::lsp
