#include "lsp/unit_features.h"

#include "core/blanks.h"
#include "core/choice_list.h"
#include "core/field_name.h"
#include "core/field_suggester.h"
#include "core/unit_file.h"
#include "lsp/file_uri.h"
#include "lsp/protocol_json.h"
#include "lsp/unit_analysis.h"

#include <filesystem>
#include <set>

namespace nirb::lsp {

namespace {

using nlohmann::json;

// The protocol's kinds of completion items and symbols used here.
constexpr int kCompletionField = 5;
constexpr int kCompletionValue = 12;
constexpr int kCompletionReference = 18;
constexpr int kSymbolModule = 2;
constexpr int kSymbolNamespace = 3;
constexpr int kSymbolStruct = 23;

// What the cursor stands on in a row line.
struct RowPlaceAt {
    std::u16string_view line;
    RowSpans spans;
    std::u16string_view field; // the row's name, trimmed, "//" of a commented-out row left out
    bool onName = false;       // before the "=" (or on a line without one)
    bool onValue = false;      // after the "="
};

RowPlaceAt rowAt(const DocumentText& text, TextPosition at) {
    RowPlaceAt place;
    place.line = text.line(at.line);
    place.spans = rowSpans(place.line);
    const std::size_t column = std::min(at.character, place.line.size());
    const std::size_t equals = place.line.find(u'=');
    place.field = core::classifyFieldName(
                      place.line.substr(place.spans.nameBegin, place.spans.nameEnd - place.spans.nameBegin))
                      .field;
    place.onName = equals == std::u16string_view::npos || column <= equals;
    place.onValue = !place.onName && column <= place.spans.valueEnd + 1;
    return place;
}

std::u16string_view valueOf(const RowPlaceAt& place) {
    return place.line.substr(place.spans.valueBegin, place.spans.valueEnd - place.spans.valueBegin);
}

std::string weaponFileName(const std::string& path, const std::string& modFolder) {
    const std::filesystem::path relative = std::filesystem::path(path).lexically_relative(modFolder);
    return modFolder.empty() || relative.empty() || relative.begin()->string() == ".." ? path
                                                                                       : relative.string();
}

// The choices a row of this kind offers: the catalog's list, then the mod's own names.
std::vector<std::u16string> choicesOf(core::ChoiceKind choice, const UnitContext& context) {
    const core::Catalog& catalog = context.catalog.catalog();
    const core::TextArray& list = choice == core::ChoiceKind::Weapon      ? catalog.weaponList
                                  : choice == core::ChoiceKind::Explosion ? catalog.explodeList
                                                                          : catalog.selfDestructList;
    std::vector<std::u16string> catalogNames;
    for (const std::u16string& name : list) {
        if (!core::trimBlanks(name).empty())
            catalogNames.emplace_back(core::trimBlanks(name));
    }
    return core::choicesWithModNames(catalogNames, context.weapons ? context.weapons->weapons.names()
                                                                   : std::vector<std::u16string>{});
}

bool startsWithFolded(std::u16string_view name, const std::u16string& foldedPrefix) {
    return name.size() >= foldedPrefix.size() &&
           core::foldedName(name.substr(0, foldedPrefix.size())) == foldedPrefix;
}

} // namespace

json unitHover(const DocumentText& text, TextPosition at, const UnitContext& context) {
    const RowPlaceAt place = rowAt(text, at);
    if (place.onName && !place.field.empty()) {
        const core::Catalog& catalog = context.catalog.catalog();
        const core::FieldSuggester::Answer answer = context.catalog.suggester().ask(place.field);
        if (answer.entry < 0)
            return nullptr;
        const auto entry = std::size_t(answer.entry);
        std::string value = "**" + utf8(place.field) + "**";
        if (!catalog.fieldTips[entry].empty())
            value += " — " + utf8(catalog.fieldTips[entry]);
        if (!catalog.fieldHelp[entry].empty())
            value += "\n\n" + utf8(catalog.fieldHelp[entry]);
        return markdownHover(value, at.line, place.spans.nameBegin, place.spans.nameEnd);
    }
    if (place.onValue && context.weapons && core::choiceKindOf(place.field) != core::ChoiceKind::None) {
        const ModWeaponIndex::Entry* weapon = context.weapons->find(valueOf(place));
        if (!weapon)
            return nullptr;
        const WeaponHeading& heading = weapon->heading;
        std::string value = "**" + utf8(heading.name) + "** — " +
                            weaponFileName(weapon->path, context.modFolder) + ", line " +
                            std::to_string(heading.line + 1);
        std::string figures;
        auto add = [&](const char* what, const std::optional<std::u16string>& figure) {
            if (!figure)
                return;
            figures += figures.empty() ? "\n\n" : " · ";
            figures += what;
            figures += ' ';
            figures += utf8(*figure);
        };
        add("damage", heading.damage);
        add("reload time", heading.reloadTime);
        add("range", heading.range);
        return markdownHover(value + figures, at.line, place.spans.valueBegin, place.spans.valueEnd);
    }
    return nullptr;
}

json unitCompletion(const DocumentText& text, TextPosition at, const UnitContext& context) {
    const RowPlaceAt place = rowAt(text, at);
    const std::size_t column = std::min(at.character, place.line.size());
    json items = json::array();
    if (place.onName) {
        // The name typed so far: from the first letter of the row up to the cursor.
        std::size_t begin = 0;
        while (begin < column && core::isBlank(place.line[begin]))
            ++begin;
        const std::u16string_view typed = place.line.substr(begin, column - begin);
        const std::u16string folded = core::foldedName(typed);
        const core::Catalog& catalog = context.catalog.catalog();
        std::set<std::u16string> offered;
        for (const std::u16string& name : catalog.fieldNames) {
            if (name.empty() || !startsWithFolded(name, folded) ||
                !offered.insert(core::foldedName(name)).second)
                continue;
            items.push_back(completionItem(name, kCompletionField, at.line, begin, column, typed));
        }
    } else if (place.onValue) {
        std::size_t begin = place.line.find(u'=') + 1;
        while (begin < column && core::isBlank(place.line[begin]))
            ++begin;
        const std::u16string_view typed = place.line.substr(begin, column - begin);
        const std::u16string folded = core::foldedName(typed);
        const core::ChoiceKind choice = core::choiceKindOf(place.field);
        if (choice != core::ChoiceKind::None) {
            for (const std::u16string& name : choicesOf(choice, context)) {
                if (startsWithFolded(name, folded))
                    items.push_back(
                        completionItem(name, kCompletionReference, at.line, begin, column, typed));
            }
        } else {
            const core::FieldSuggester::Answer answer = context.catalog.suggester().ask(place.field);
            const auto& kinds = context.catalog.catalog().fieldKinds;
            if (answer.entry >= 0 && std::size_t(answer.entry) < kinds.size() &&
                kinds[std::size_t(answer.entry)] == core::FieldKind::Switch) {
                for (const std::u16string name : {u"0", u"1"})
                    items.push_back(completionItem(name, kCompletionValue, at.line, begin, column, typed));
            }
        }
    }
    return {{"isIncomplete", false}, {"items", std::move(items)}};
}

json unitDefinition(const DocumentText& text, TextPosition at, const UnitContext& context) {
    const RowPlaceAt place = rowAt(text, at);
    if (!place.onValue || !context.weapons || core::choiceKindOf(place.field) == core::ChoiceKind::None)
        return nullptr;
    const ModWeaponIndex::Entry* weapon = context.weapons->find(valueOf(place));
    if (!weapon)
        return nullptr;
    const WeaponHeading& heading = weapon->heading;
    return location(uriOfPath(weapon->path),
                    {{heading.line, heading.column}, {heading.line, heading.column + heading.name.size()}});
}

json unitSymbols(const DocumentText& text) {
    const core::UnitFileContent unit = core::readUnitText(text.text());
    const std::size_t lastLine = text.lineCount() - 1;
    std::size_t headerLine = 0;
    while (headerLine < text.lineCount() && !core::trimBlanks(text.line(headerLine)).starts_with(u'['))
        ++headerLine;
    if (headerLine == text.lineCount())
        headerLine = 0;
    json children = json::array();
    for (const core::RowSection& section : unit.sections) {
        if (section.rowCount == 0)
            continue;
        const std::size_t first = unit.places[section.firstRow].line - 1;
        const std::size_t last = unit.places[section.firstRow + section.rowCount - 1].line - 1;
        // The section's own header stands above its first row.
        std::size_t header = first;
        while (header > 0 && text.line(header).find(u'[') == std::u16string_view::npos && first - header < 8)
            --header;
        if (text.line(header).find(u'[') == std::u16string_view::npos)
            header = first;
        const TextRange range{{header, 0}, {last, text.line(last).size()}};
        children.push_back(
            {{"name", utf8(section.name)},
             {"kind", kSymbolNamespace},
             {"range", toJson(range)},
             {"selectionRange", toJson(TextRange{{header, 0}, {header, text.line(header).size()}})}});
    }
    const std::u16string name = unit.unitHeader.empty() ? u"[UNITINFO]" : unit.unitHeader;
    json unitSymbol = {
        {"name", utf8(name)},
        {"kind", kSymbolModule},
        {"range", toJson(TextRange{{headerLine, 0}, {lastLine, text.line(lastLine).size()}})},
        {"selectionRange", toJson(TextRange{{headerLine, 0}, {headerLine, text.line(headerLine).size()}})},
        {"children", std::move(children)}};
    return json::array({std::move(unitSymbol)});
}

json weaponSymbols(const DocumentText& text) {
    json symbols = json::array();
    for (const WeaponHeading& heading : findWeaponHeadings(text.text())) {
        const TextRange selection{{heading.line, heading.column},
                                  {heading.line, heading.column + heading.name.size()}};
        symbols.push_back(
            {{"name", utf8(heading.name)},
             {"kind", kSymbolStruct},
             {"range",
              toJson(TextRange{{heading.line, 0}, {heading.lastLine, text.line(heading.lastLine).size()}})},
             {"selectionRange", toJson(selection)}});
    }
    return symbols;
}

std::optional<WeaponHeading> weaponHeadingAt(const DocumentText& text, TextPosition at) {
    for (WeaponHeading& heading : findWeaponHeadings(text.text())) {
        if (heading.line == at.line)
            return std::move(heading);
    }
    return std::nullopt;
}

} // namespace nirb::lsp
