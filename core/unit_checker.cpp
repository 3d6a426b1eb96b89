#include "core/unit_checker.h"

#include "core/code_page.h"
#include "core/field_name.h"
#include "core/unit_mod.h"
#include "core/utf8.h"
#include "core/value_kind.h"

#include <algorithm>

namespace nirb::core {

namespace {

// Appends 'text' to out. (Built by appending: "'" + a string trips a false alarm of some compilers.)
std::string& appendQuoted(std::string& out, std::u16string_view text) {
    out += '\'';
    appendUtf8(text, out);
    out += '\'';
    return out;
}

const char* choiceWord(ChoiceKind choice) {
    switch (choice) {
    case ChoiceKind::Weapon:
        return "Weapon ";
    case ChoiceKind::Explosion:
        return "Explosion ";
    case ChoiceKind::SelfDestruct:
        return "Self-destruct explosion ";
    case ChoiceKind::None:
        break;
    }
    return "";
}

} // namespace

CheckCatalog::CheckCatalog(const Catalog& catalog) : m_catalog(catalog), m_suggester(catalog) {
    for (const TextArray* list : {&catalog.weaponList, &catalog.explodeList, &catalog.selfDestructList}) {
        for (const std::u16string& name : *list) {
            const std::u16string_view trimmed = trimBlanks(name);
            if (trimmed.empty())
                continue;
            foldCaseInto(trimmed, m_folded);
            const FoldedNameTable::Key key = FoldedNameTable::keyOf(m_folded);
            if (m_listedChoices.find(key) == FoldedNameTable::kAbsent)
                m_listedChoices.insert(key, 0);
        }
    }
}

bool CheckCatalog::listsChoice(std::u16string_view name) {
    foldCaseInto(name, m_folded);
    return m_listedChoices.find(FoldedNameTable::keyOf(m_folded)) != FoldedNameTable::kAbsent;
}

UnitChecker::UnitChecker(CheckCatalog& catalog, const ModWeapons* weapons)
    : m_shared(catalog), m_catalog(catalog.catalog()), m_weapons(checkableWeapons(weapons)) {}

void UnitChecker::check(const UnitFileContent& unit) {
    std::size_t nameLengths = 0;
    for (const UnitRow& row : unit.rows)
        nameLengths += row.name.size();
    checkRows(unit, unit.rows.size(), nameLengths,
              [&](std::size_t row) { readRow(row, unit.rows[row].name, unit.rows[row].value); });
}

void UnitChecker::check(const UnitFileContent& outline, std::size_t rowCount,
                        const std::function<RowText(std::size_t)>& rowAt) {
    checkRows(outline, rowCount, 0, [&](std::size_t row) {
        const RowText text = rowAt(row);
        readRow(row, text.name, text.value);
    });
}

void UnitChecker::check(const UnitFileBytes& unit) {
    std::size_t nameLengths = 0;
    for (const RowBytes& row : unit.rows)
        nameLengths += row.name.size(); // a byte a character in the code page
    checkRows(unit.content, unit.rows.size(), nameLengths,
              [&](std::size_t row) { readRowBytes(row, unit.rows[row].name, unit.rows[row].value); });
}

template <typename RowAt>
void UnitChecker::checkRows(const UnitFileContent& unit, std::size_t rowCount, std::size_t nameLengths,
                            RowAt rowAt) {
    m_rows.assign(rowCount, RowState{});
    // The room the rows' fields and the groups of their names take at most, had at once rather than grown
    // step by step, each step copying what was there.
    m_fieldText.clear();
    m_fieldText.reserve(nameLengths);
    m_fieldTextGarbage = 0;
    m_groups.clear();
    m_groups.reserve(rowCount);
    m_freeGroups.clear();
    if (++m_generation == 0) {
        // Once in four billion checks: every slot forgotten for good.
        m_groupOfName.assign(m_groupOfName.size(), NameGroup{});
        m_generation = 1;
    }
    m_valueProblems.clear();
    m_unknownNames = m_notes = m_setTwice = m_wrongValues = 0;
    // The unit's own section's name into the room the last check's had.
    m_sectionNames.resize(1);
    m_sectionNames[0] = unit.unitHeader.empty() ? std::u16string_view(u"[UNITINFO]") : unit.unitHeader;
    // A sub-section that comes again ("[customParams]" closed and opened once more) is the same section.
    std::size_t sectionRows = 0; // the rows that find their groups in m_groupIndex
    for (const RowSection& section : unit.sections) {
        sectionRows += section.rowCount;
        // In any letter case, as the game finds a section: "[customparams]" is "[customParams]".
        auto found =
            std::find_if(m_sectionNames.begin() + 1, m_sectionNames.end(), [&](const std::u16string& name) {
                return name.size() == section.name.size() && foldedName(name) == foldedName(section.name);
            });
        const auto id = static_cast<std::size_t>(found - m_sectionNames.begin());
        if (found == m_sectionNames.end())
            m_sectionNames.push_back(section.name);
        for (std::size_t row = section.firstRow; row < section.firstRow + section.rowCount && row < rowCount;
             ++row)
            m_rows[row].section = id;
    }
    m_groupIndex.clear(std::min(sectionRows, rowCount));

    bool anyField = false;
    for (std::size_t row = 0; row < rowCount; ++row) {
        RowState& state = m_rows[row];
        state.line = row < unit.places.size() ? unit.places[row].line : 0;
        state.hasEquals = row < unit.places.size() && unit.places[row].hasEquals;
        anyField = anyField || state.hasEquals;
        rowAt(row);
        addToIndex(row);
    }

    m_fileProblem.reset();
    const char* broken = nullptr;
    if (!anyField)
        broken = "The file holds no field";
    else if (foldedName(unit.unitHeader) != u"[unitinfo]")
        broken = "The file has no [UNITINFO] header";
    else if (!unit.bracesPair)
        broken = "The braces { } of the file do not pair";
    if (broken)
        m_fileProblem = Problem{1, ProblemKind::BrokenFile, broken};
}

void UnitChecker::changeRow(std::size_t row, std::u16string_view name, std::u16string_view value) {
    if (row >= m_rows.size())
        return;
    removeFromIndex(row);
    readRow(row, name, value);
    addToIndex(row);
    // Fields renamed again and again leave their old texts behind; once they are most of it, the texts
    // still in use move together.
    if (m_fieldTextGarbage > 4096 && m_fieldTextGarbage > m_fieldText.size() / 2) {
        std::u16string kept;
        kept.reserve(m_fieldText.size() - m_fieldTextGarbage);
        for (RowState& state : m_rows) {
            const std::size_t at = kept.size();
            kept += fieldOf(state);
            state.fieldAt = at;
        }
        m_fieldText = std::move(kept);
        m_fieldTextGarbage = 0;
    }
}

std::u16string_view UnitChecker::fieldOf(const RowState& state) const {
    return std::u16string_view(m_fieldText).substr(state.fieldAt, state.fieldLength);
}

void UnitChecker::clearRowProblems(std::size_t row) {
    RowState& state = m_rows[row];
    if (state.name == NameVerdict::Unknown)
        --m_unknownNames;
    else if (state.name == NameVerdict::NotInCatalog)
        --m_notes;
    state.name = NameVerdict::Fine;
    state.suggestion = -1;
    if (state.hasValueProblem) {
        // The row keeps its place in m_valueProblems for its next one.
        state.hasValueProblem = false;
        --m_wrongValues;
    }
}

void UnitChecker::setValueProblem(std::size_t row, Problem problem) {
    RowState& state = m_rows[row];
    if (state.valueProblem == kNone) {
        state.valueProblem = m_valueProblems.size();
        m_valueProblems.push_back(std::move(problem));
    } else {
        m_valueProblems[state.valueProblem] = std::move(problem);
    }
    state.hasValueProblem = true;
    ++m_wrongValues;
}

void UnitChecker::readRow(std::size_t row, std::u16string_view name, std::u16string_view value) {
    clearRowProblems(row);
    RowState& state = m_rows[row];
    // What classifyFieldName reads, but for the list a row chooses from, which only a known field with a
    // mod's weapons needs.
    const std::u16string_view trimmed = trimBlanks(name);
    state.live = state.hasEquals && !trimmed.empty() && !trimmed.starts_with(u"//");
    const std::u16string_view field = state.live ? trimmed : std::u16string_view();
    // Only the fields of live rows are kept: no message names another.
    if (fieldOf(state) != field)
        setField(state, field);
    if (!state.live)
        return;
    // One name in small letters for the catalog and for the index of names, which addToIndex takes next.
    m_rowKey = FoldedNameTable::foldedKeyOf(field, m_folded, static_cast<std::uint32_t>(state.section));
    m_rowNameId = -1;
    // Rows of sub-sections follow the rules of their section, which the catalog does not describe.
    if (state.section != 0)
        return;
    const NameBytesCache::Entry answer{m_shared.suggester().ask(field, m_rowKey),
                                       m_weapons ? choiceKindOf(field) : ChoiceKind::None};
    checkAnswer(row, answer, field, [value] { return value; });
}

void UnitChecker::setField(RowState& state, std::u16string_view field) {
    m_fieldTextGarbage += state.fieldLength;
    state.fieldAt = m_fieldText.size();
    state.fieldLength = field.size();
    m_fieldText += field;
}

void UnitChecker::readRowBytes(std::size_t row, std::string_view name, std::string_view value) {
    RowState& state = m_rows[row];
    // As readRow reads the decoded row: the blanks and "//" are the same bytes in the code page.
    const std::string_view trimmed = trimBlanks(name);
    state.live = state.hasEquals && !trimmed.empty() && !trimmed.starts_with("//");
    if (!state.live)
        return;
    const std::size_t at = m_fieldText.size();
    m_fieldText.resize(at + trimmed.size());
    decodeCodePageInto(trimmed, m_fieldText.data() + at);
    state.fieldAt = at;
    state.fieldLength = trimmed.size();
    const std::u16string_view field = fieldOf(state);
    m_rowNameId = -1;
    if (state.section != 0) {
        m_rowKey = FoldedNameTable::foldedKeyOf(field, m_folded, static_cast<std::uint32_t>(state.section));
        return;
    }
    const NameBytesCache::Entry* known = m_nameBytes.find(trimmed);
    NameBytesCache::Entry asked;
    if (!known) {
        m_rowKey = FoldedNameTable::foldedKeyOf(field, m_folded);
        asked = {m_shared.suggester().ask(field, m_rowKey),
                 m_weapons ? choiceKindOf(field) : ChoiceKind::None};
        m_nameBytes.store(trimmed, asked);
        known = &asked;
    } else if (known->answer.nameId < 0) {
        m_rowKey = FoldedNameTable::foldedKeyOf(field, m_folded); // addToIndex looks the name up itself
    }
    checkAnswer(row, *known, field, [&] {
        m_value.resize(value.size());
        decodeCodePageInto(value, m_value.data());
        return std::u16string_view(m_value);
    });
}

template <typename ValueOf>
void UnitChecker::checkAnswer(std::size_t row, const NameBytesCache::Entry& name, std::u16string_view field,
                              const ValueOf& valueOf) {
    RowState& state = m_rows[row];
    const FieldSuggester::Answer& answer = name.answer;
    m_rowNameId = answer.nameId;
    if (!answer.known) {
        if (answer.suggestion >= 0) {
            state.name = NameVerdict::Unknown;
            state.suggestion = answer.suggestion;
            ++m_unknownNames;
        } else {
            state.name = NameVerdict::NotInCatalog;
            ++m_notes;
        }
        return;
    }
    const auto entry = static_cast<std::size_t>(answer.entry);
    const FieldKind kind =
        entry < m_catalog.fieldKinds.size() ? m_catalog.fieldKinds[entry] : FieldKind::None;
    const ChoiceKind choice = name.choice;
    // Most fields hold text and choose from no list: their values are not looked at.
    if ((kind == FieldKind::None || kind == FieldKind::Text) && (!m_weapons || choice == ChoiceKind::None))
        return;
    const std::u16string_view trimmedValue = trimBlanks(valueOf());
    if (auto message = wrongKindMessage(kind, field, trimmedValue)) {
        setValueProblem(row, Problem{state.line, ProblemKind::WrongValue, std::move(*message)});
        return;
    }
    if (!m_weapons || trimmedValue.empty())
        return;
    if (choice != ChoiceKind::None && !weaponDefined(trimmedValue)) {
        std::string message = choiceWord(choice);
        appendQuoted(message, trimmedValue) += " is not defined in this mod's weapons";
        setValueProblem(row, Problem{state.line, ProblemKind::UndefinedWeapon, std::move(message)});
    }
}

bool UnitChecker::weaponDefined(std::u16string_view value) const {
    return m_shared.listsChoice(value) || m_weapons->defines(value);
}

FoldedNameTable::Key UnitChecker::groupKey(std::size_t row) {
    const RowState& state = m_rows[row];
    return FoldedNameTable::foldedKeyOf(fieldOf(state), m_folded, static_cast<std::uint32_t>(state.section));
}

void UnitChecker::addToIndex(std::size_t row) {
    RowState& state = m_rows[row];
    state.group = kNone;
    state.nextInGroup = kNone;
    if (!state.live)
        return;
    const FoldedNameTable::Key key = m_rowKey; // made by readRow for this row
    const auto nameId = static_cast<std::size_t>(m_rowNameId);
    const bool byName = m_rowNameId >= 0;
    std::size_t found = byName ? groupOfName(nameId) : kNone;
    if (!byName) {
        const std::uint32_t inIndex = m_groupIndex.find(key);
        found = inIndex == FoldedNameTable::kAbsent ? kNone : inIndex;
    }
    if (found == kNone) {
        std::size_t id = m_groups.size();
        if (m_freeGroups.empty()) {
            m_groups.emplace_back();
        } else {
            id = m_freeGroups.back();
            m_freeGroups.pop_back();
        }
        m_groups[id] = Group{row, row, 1, byName ? nameId : kNone};
        if (byName) {
            if (nameId >= m_groupOfName.size())
                m_groupOfName.resize(std::max(nameId + 1, 2 * m_groupOfName.size()));
            m_groupOfName[nameId] = NameGroup{id, m_generation};
        } else {
            m_groupIndex.insert(key, static_cast<std::uint32_t>(id));
        }
        state.group = id;
        return;
    }
    Group& group = m_groups[found];
    state.group = found;
    if (row > group.last) {
        // A whole check adds every row after the ones before it.
        m_rows[group.last].nextInGroup = row;
        group.last = row;
    } else if (row < group.first) {
        state.nextInGroup = group.first;
        group.first = row;
    } else {
        std::size_t before = group.first;
        while (m_rows[before].nextInGroup < row)
            before = m_rows[before].nextInGroup;
        state.nextInGroup = m_rows[before].nextInGroup;
        m_rows[before].nextInGroup = row;
    }
    ++group.count;
    ++m_setTwice; // every row of a name after its first
}

std::size_t UnitChecker::groupOfName(std::size_t nameId) const {
    if (nameId >= m_groupOfName.size() || m_groupOfName[nameId].generation != m_generation)
        return kNone;
    return m_groupOfName[nameId].group;
}

void UnitChecker::removeFromIndex(std::size_t row) {
    RowState& state = m_rows[row];
    if (!state.live || state.group == kNone)
        return;
    Group& group = m_groups[state.group];
    if (group.first == row) {
        group.first = state.nextInGroup;
    } else {
        std::size_t before = group.first;
        while (m_rows[before].nextInGroup != row)
            before = m_rows[before].nextInGroup;
        m_rows[before].nextInGroup = state.nextInGroup;
        if (group.last == row)
            group.last = before;
    }
    if (--group.count == 0) {
        if (group.nameId != kNone)
            m_groupOfName[group.nameId].group = kNone;
        else
            m_groupIndex.erase(groupKey(row));
        m_freeGroups.push_back(state.group);
    } else {
        --m_setTwice;
    }
    state.group = kNone;
    state.nextInGroup = kNone;
}

// Every row after the first of a name is a problem of its own, naming the line that set the field first.
// Each message is written into room had once for it (UTF-8 takes at most three bytes a UTF-16 unit): a large
// unit may have a message for nearly every row, and a text grown piece by piece asks for memory again and
// again.
void UnitChecker::appendProblems(std::size_t row, std::vector<Problem>& out) const {
    const RowState& state = m_rows[row];
    const std::u16string_view field = fieldOf(state);
    if (state.name == NameVerdict::Unknown) {
        const SpellingParts spelling =
            suggestedSpellingParts(field, m_catalog.fieldNames[std::size_t(state.suggestion)]);
        std::string message;
        message.reserve(40 + 3 * (field.size() + spelling.first.size() + spelling.second.size()));
        message += "Unknown field ";
        appendQuoted(message, field) += "; did you mean '";
        appendUtf8(spelling.first, message);
        appendUtf8(spelling.second, message);
        message += "'?";
        out.push_back(Problem{state.line, ProblemKind::UnknownField, std::move(message)});
    } else if (state.name == NameVerdict::NotInCatalog) {
        std::string message;
        message.reserve(32 + 3 * field.size());
        appendQuoted(message, field) += " is not in the field catalog";
        out.push_back(Problem{state.line, ProblemKind::NotInCatalog, std::move(message)});
    }
    if (state.group != kNone && m_groups[state.group].first != row) {
        const std::u16string_view section = m_sectionNames[state.section];
        std::string message;
        message.reserve(80 + 3 * (field.size() + section.size()));
        appendQuoted(message, field) += " is set twice in ";
        appendUtf8(section, message);
        message += " (lines ";
        message += std::to_string(m_rows[m_groups[state.group].first].line);
        message += " and ";
        message += std::to_string(state.line);
        message += ')';
        out.push_back(Problem{state.line, ProblemKind::SetTwice, std::move(message)});
    }
    if (state.hasValueProblem)
        out.push_back(m_valueProblems[state.valueProblem]);
}

std::size_t UnitChecker::problemsOfRow(std::size_t row) const {
    const RowState& state = m_rows[row];
    return std::size_t(state.name != NameVerdict::Fine) +
           std::size_t(state.group != kNone && m_groups[state.group].first != row) +
           std::size_t(state.hasValueProblem);
}

std::vector<Problem> UnitChecker::problems() const {
    std::vector<Problem> all;
    if (m_fileProblem)
        all.push_back(*m_fileProblem);
    if (problemCount() + noteCount() == all.size())
        return all;
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        appendProblems(row, all);
    std::stable_sort(all.begin(), all.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    return all;
}

std::size_t UnitChecker::problemCount() const {
    return (m_fileProblem ? 1 : 0) + m_unknownNames + m_setTwice + m_wrongValues;
}

std::size_t UnitChecker::noteCount() const {
    return m_notes;
}

std::vector<Problem> UnitChecker::rowProblems(std::size_t row) const {
    std::vector<Problem> found;
    if (row < m_rows.size()) {
        found.reserve(problemsOfRow(row)); // nothing had for the many rows without any
        appendProblems(row, found);
    }
    return found;
}

} // namespace nirb::core
