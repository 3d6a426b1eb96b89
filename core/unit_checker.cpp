#include "core/unit_checker.h"

#include "core/field_name.h"
#include "core/unit_mod.h"
#include "core/utf8.h"
#include "core/value_kind.h"

#include <algorithm>

namespace nirb::core {

namespace {

std::string quoted(std::u16string_view text) {
    return "'" + toUtf8(text) + "'";
}

// The message of a value that is not of its field's kind; nothing when it is.
std::optional<std::string> wrongValue(FieldKind kind, std::u16string_view field, std::u16string_view value) {
    switch (kind) {
    case FieldKind::Switch:
        if (isSwitch(value))
            return std::nullopt;
        return quoted(field) + " is a switch (0 or 1), not " + quoted(value);
    case FieldKind::Number:
        if (isNumber(value))
            return std::nullopt;
        return quoted(field) + " expects a number, not " + quoted(value);
    case FieldKind::Numbers:
        if (isNumberList(value))
            return std::nullopt;
        return quoted(field) + " expects numbers separated by blanks, not " + quoted(value);
    case FieldKind::None:
    case FieldKind::Text:
        break;
    }
    return std::nullopt;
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
    for (const TextArray* list : {&catalog.WeaponList, &catalog.ExplodeList, &catalog.SelfDestructList}) {
        for (const std::u16string& name : *list) {
            const std::u16string_view trimmed = trimBlanks(name);
            if (!trimmed.empty())
                m_listedChoices.insert(foldedName(trimmed));
        }
    }
}

bool CheckCatalog::listsChoice(std::u16string_view name) const {
    return m_listedChoices.contains(foldedName(name));
}

UnitChecker::UnitChecker(CheckCatalog& catalog, const ModWeapons* weapons)
    : m_shared(catalog), m_catalog(catalog.catalog()), m_weapons(weapons) {}

void UnitChecker::check(const UnitFileContent& unit) {
    m_rows.assign(unit.rows.size(), RowState{});
    m_sectionNames.assign(1, unit.unitHeader.empty() ? u"[UNITINFO]" : unit.unitHeader);
    // A sub-section that comes again ("[customParams]" closed and opened once more) is the same section.
    for (const RowSection& section : unit.sections) {
        auto found = std::find(m_sectionNames.begin() + 1, m_sectionNames.end(), section.name);
        const auto id = static_cast<std::size_t>(found - m_sectionNames.begin());
        if (found == m_sectionNames.end())
            m_sectionNames.push_back(section.name);
        for (std::size_t row = section.firstRow; row < section.firstRow + section.rowCount; ++row)
            m_rows[row].section = id;
    }
    m_byName.assign(m_sectionNames.size(), NameIndex{});
    m_byName[0].reserve(unit.rows.size());

    bool anyField = false;
    for (std::size_t row = 0; row < unit.rows.size(); ++row) {
        RowState& state = m_rows[row];
        state.line = row < unit.places.size() ? unit.places[row].line : 0;
        state.hasEquals = row < unit.places.size() && unit.places[row].hasEquals;
        anyField = anyField || state.hasEquals;
        readRow(row, unit.rows[row].name, unit.rows[row].value);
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
}

void UnitChecker::readRow(std::size_t row, std::u16string_view name, std::u16string_view value) {
    RowState& state = m_rows[row];
    const FieldName fieldName = classifyFieldName(name);
    state.live = state.hasEquals && !fieldName.commentedOut && !fieldName.field.empty();
    state.field = fieldName.field;
    state.key = state.live ? foldedName(fieldName.field) : std::u16string();
    state.name.reset();
    state.value.reset();
    state.twice.reset();
    // Rows of sub-sections follow the rules of their section, which the catalog does not describe.
    if (state.live && state.section == 0)
        checkName(state, value, name);
}

void UnitChecker::checkName(RowState& state, std::u16string_view value, std::u16string_view rowName) {
    const FieldSuggester::Answer answer = m_shared.suggester().ask(state.field);
    if (!answer.known) {
        if (answer.suggestion >= 0) {
            state.name = Problem{state.line, ProblemKind::UnknownField,
                                 "Unknown field " + quoted(state.field) + "; did you mean " +
                                     quoted(m_catalog.FieldNames[std::size_t(answer.suggestion)]) + "?"};
        } else {
            state.name = Problem{state.line, ProblemKind::NotInCatalog,
                                 quoted(state.field) + " is not in the field catalog"};
        }
        return;
    }
    const std::u16string_view trimmedValue = trimBlanks(value);
    const auto entry = static_cast<std::size_t>(answer.entry);
    const FieldKind kind =
        entry < m_catalog.FieldKinds.size() ? m_catalog.FieldKinds[entry] : FieldKind::None;
    if (auto message = wrongValue(kind, state.field, trimmedValue)) {
        state.value = Problem{state.line, ProblemKind::WrongValue, std::move(*message)};
        return;
    }
    const ChoiceKind choice = classifyFieldName(rowName).choice;
    if (m_weapons && choice != ChoiceKind::None && !trimmedValue.empty() && !weaponDefined(trimmedValue)) {
        state.value =
            Problem{state.line, ProblemKind::UndefinedWeapon,
                    choiceWord(choice) + quoted(trimmedValue) + " is not defined in this mod's weapons"};
    }
}

bool UnitChecker::weaponDefined(std::u16string_view value) const {
    return m_shared.listsChoice(value) || m_weapons->defines(value);
}

void UnitChecker::addToIndex(std::size_t row) {
    const RowState& state = m_rows[row];
    if (!state.live)
        return;
    std::vector<std::size_t>& rows = m_byName[state.section][state.key];
    const auto at = rows.insert(std::upper_bound(rows.begin(), rows.end(), row), row);
    if (at == rows.begin())
        markTwice(rows, 0); // a new first row: every other row now names its line
    else if (rows.size() > 1)
        markTwice(rows, std::size_t(at - rows.begin()));
}

void UnitChecker::removeFromIndex(std::size_t row) {
    const RowState& state = m_rows[row];
    if (!state.live)
        return;
    NameIndex& index = m_byName[state.section];
    const auto found = index.find(state.key);
    if (found == index.end())
        return;
    std::vector<std::size_t>& rows = found->second;
    const auto at = std::lower_bound(rows.begin(), rows.end(), row);
    if (at == rows.end() || *at != row)
        return;
    const bool wasFirst = at == rows.begin();
    rows.erase(at);
    if (rows.empty())
        index.erase(found);
    else if (wasFirst)
        markTwice(rows, 0);
}

// Every row after the first of a name is a problem of its own, naming the line that set the field first.
// Only the rows from position from on are marked again: the others still name the same first line.
void UnitChecker::markTwice(const std::vector<std::size_t>& rows, std::size_t from) {
    const RowState& first = m_rows[rows.front()];
    for (std::size_t k = from; k < rows.size(); ++k) {
        RowState& state = m_rows[rows[k]];
        if (k == 0) {
            state.twice.reset();
            continue;
        }
        state.twice =
            Problem{state.line, ProblemKind::SetTwice,
                    quoted(state.field) + " is set twice in " + toUtf8(m_sectionNames[state.section]) +
                        " (lines " + std::to_string(first.line) + " and " + std::to_string(state.line) + ")"};
    }
}

std::vector<Problem> UnitChecker::problems() const {
    std::vector<Problem> all;
    if (m_fileProblem)
        all.push_back(*m_fileProblem);
    for (const RowState& state : m_rows) {
        for (const std::optional<Problem>* problem : {&state.name, &state.twice, &state.value}) {
            if (*problem)
                all.push_back(**problem);
        }
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    return all;
}

std::size_t UnitChecker::problemCount() const {
    std::size_t count = m_fileProblem ? 1 : 0;
    for (const RowState& state : m_rows)
        count += (state.name && !state.name->isNote()) + bool(state.twice) + bool(state.value);
    return count;
}

std::size_t UnitChecker::noteCount() const {
    std::size_t count = 0;
    for (const RowState& state : m_rows)
        count += state.name && state.name->isNote();
    return count;
}

std::vector<Problem> UnitChecker::rowProblems(std::size_t row) const {
    std::vector<Problem> found;
    if (row >= m_rows.size())
        return found;
    for (const std::optional<Problem>* problem :
         {&m_rows[row].name, &m_rows[row].twice, &m_rows[row].value}) {
        if (*problem)
            found.push_back(**problem);
    }
    return found;
}

} // namespace nirb::core
