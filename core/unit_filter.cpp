#include "core/unit_filter.h"

#include "core/blanks.h"
#include "core/field_suggester.h"
#include "core/folded_name_table.h"
#include "core/number_value.h"

#include <algorithm>

namespace nirb::core {

namespace {

// One word of the filter text: its characters with the quotes taken away, and which of them stood
// between quotes (an operator there is text, not an operator).
struct FilterWord {
    std::size_t position = 0; // where the word begins in the text
    std::u16string text;
    std::vector<bool> quoted;
    std::vector<std::size_t> sourceColumn; // where each character stands in the text
};

std::variant<std::vector<FilterWord>, FilterError> splitWords(std::u16string_view text) {
    std::vector<FilterWord> words;
    std::size_t i = 0;
    while (i < text.size()) {
        if (isBlank(text[i])) {
            ++i;
            continue;
        }
        FilterWord word;
        word.position = i;
        bool inQuotes = false;
        std::size_t quoteAt = 0;
        for (; i < text.size() && (inQuotes || !isBlank(text[i])); ++i) {
            if (text[i] == u'"') {
                inQuotes = !inQuotes;
                quoteAt = i;
                continue;
            }
            word.text.push_back(text[i]);
            word.quoted.push_back(inQuotes);
            word.sourceColumn.push_back(i);
        }
        if (inQuotes)
            return FilterError{FilterError::Reason::UnclosedQuote, quoteAt, text.size() - quoteAt};
        words.push_back(std::move(word));
    }
    return words;
}

bool isOperator(char16_t c) {
    return c == u'<' || c == u'>' || c == u'=' || c == u'~';
}

std::u16string folded(std::u16string_view text) {
    return foldedName(text);
}

std::variant<FieldCondition, FilterError> conditionOf(const FilterWord& word, std::size_t op) {
    FieldCondition condition;
    std::size_t operandBegin = op + 1;
    const bool orEqual =
        operandBegin < word.text.size() && word.text[operandBegin] == u'=' && !word.quoted[operandBegin];
    switch (word.text[op]) {
    case u'<':
        condition.test = orEqual ? FieldCondition::Test::LessOrEqual : FieldCondition::Test::Less;
        operandBegin += orEqual;
        break;
    case u'>':
        condition.test = orEqual ? FieldCondition::Test::GreaterOrEqual : FieldCondition::Test::Greater;
        operandBegin += orEqual;
        break;
    case u'~':
        condition.test = FieldCondition::Test::Contains;
        break;
    default:
        condition.test = FieldCondition::Test::Equal;
        break;
    }
    const std::size_t opColumn = word.sourceColumn[op];
    const std::size_t opLength = operandBegin - op;
    const std::u16string_view field = trimBlanks(std::u16string_view(word.text).substr(0, op));
    if (field.empty())
        return FilterError{FilterError::Reason::NoField, word.position, opColumn + opLength - word.position};
    const std::u16string_view operand = std::u16string_view(word.text).substr(operandBegin);
    if (operand.empty())
        return FilterError{FilterError::Reason::NoValue, word.position, opColumn + opLength - word.position};
    condition.field = folded(field);
    condition.operand = folded(operand);
    condition.number = numberValue(operand);
    const bool ordering =
        condition.test != FieldCondition::Test::Equal && condition.test != FieldCondition::Test::Contains;
    if (ordering && !condition.number) {
        const std::size_t from = word.sourceColumn[operandBegin];
        return FilterError{FilterError::Reason::NotANumber, from, word.sourceColumn.back() + 1 - from};
    }
    return condition;
}

bool sameNumber(const FieldCondition& condition, std::u16string_view value) {
    if (!condition.number)
        return false;
    const std::optional<double> number = numberValue(value);
    return number && *number == *condition.number;
}

bool equalsFolded(std::u16string_view text, std::u16string_view foldedOther) {
    return text.size() == foldedOther.size() &&
           std::equal(text.begin(), text.end(), foldedOther.begin(),
                      [](char16_t a, char16_t b) { return foldCase(a) == b; });
}

} // namespace

std::variant<UnitFilter, FilterError> parseUnitFilter(std::u16string_view text) {
    auto split = splitWords(text);
    if (const auto* error = std::get_if<FilterError>(&split))
        return *error;
    UnitFilter filter;
    for (const FilterWord& word : std::get<std::vector<FilterWord>>(split)) {
        std::size_t op = 0;
        while (op < word.text.size() && (word.quoted[op] || !isOperator(word.text[op])))
            ++op;
        if (op == word.text.size()) {
            if (!word.text.empty()) // `""` narrows nothing
                filter.words.push_back(folded(word.text));
            continue;
        }
        auto condition = conditionOf(word, op);
        if (const auto* error = std::get_if<FilterError>(&condition))
            return *error;
        filter.conditions.push_back(std::move(std::get<FieldCondition>(condition)));
    }
    return filter;
}

bool containsFolded(std::u16string_view text, std::u16string_view foldedPart) {
    if (foldedPart.empty())
        return true;
    if (foldedPart.size() > text.size())
        return false;
    const auto found = std::search(text.begin(), text.end(), foldedPart.begin(), foldedPart.end(),
                                   [](char16_t a, char16_t b) { return foldCase(a) == b; });
    return found != text.end();
}

bool conditionHolds(const FieldCondition& condition, const UnitValues& values) {
    const std::optional<std::u16string_view> found = values.findFolded(condition.field);
    if (!found)
        return false;
    const std::u16string_view value = trimBlanks(*found);
    using Test = FieldCondition::Test;
    switch (condition.test) {
    case Test::Equal:
        return equalsFolded(value, condition.operand) || sameNumber(condition, value);
    case Test::Contains:
        return containsFolded(value, condition.operand);
    default:
        break;
    }
    const std::optional<double> number = numberValue(value);
    if (!number || !condition.number)
        return false;
    switch (condition.test) {
    case Test::Less:
        return *number < *condition.number;
    case Test::LessOrEqual:
        return *number <= *condition.number;
    case Test::Greater:
        return *number > *condition.number;
    case Test::GreaterOrEqual:
        return *number >= *condition.number;
    default:
        return false;
    }
}

bool filterAccepts(const UnitFilter& filter, std::u16string_view fileName, const UnitValues& values) {
    const std::u16string_view name = trimBlanks(values.findFolded(u"name").value_or(std::u16string_view()));
    const std::u16string_view description =
        trimBlanks(values.findFolded(u"description").value_or(std::u16string_view()));
    for (const std::u16string& word : filter.words) {
        if (!containsFolded(fileName, word) && !containsFolded(name, word) &&
            !containsFolded(description, word))
            return false;
    }
    return std::all_of(filter.conditions.begin(), filter.conditions.end(),
                       [&](const FieldCondition& condition) { return conditionHolds(condition, values); });
}

} // namespace nirb::core
