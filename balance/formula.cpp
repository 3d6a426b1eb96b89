#include "balance/formula.h"

#include "core/field_suggester.h"
#include "core/number_value.h"
#include "core/utf8.h"

#include <muParser.h>

#include <cmath>
#include <deque>
#include <unordered_map>

namespace nirb::balance {

struct Formula::Compiled {
    mu::Parser parser;
    // A variable per field, where the parser reads it from: a deque, since the parser keeps their addresses
    // while more are made.
    std::deque<double> values;
    std::vector<std::u16string> fields;       // as first written, parallel to values
    std::vector<std::u16string> foldedFields; // what units are asked for
    std::unordered_map<std::u16string, std::size_t> byFolded;

    // The parser met a name it does not know: a field. Each spelling of a field comes here once and gets the
    // variable of the field's first spelling.
    static double* makeVariable(const char* name, void* self) {
        return static_cast<Compiled*>(self)->variableFor(name);
    }
    double* variableFor(std::string_view name) {
        // The names reach here as the parser's name characters (ASCII letters, digits, "_") only.
        const std::u16string written(name.begin(), name.end());
        std::u16string folded = core::foldedName(written);
        const auto [found, added] = byFolded.emplace(folded, values.size());
        if (added) {
            values.push_back(1);
            fields.push_back(written);
            foldedFields.push_back(std::move(folded));
        }
        return &values[found->second];
    }
};

namespace {

// Where the first "," outside brackets stands, in a formula that parsed into several results.
std::size_t topLevelComma(std::u16string_view text) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'(')
            ++depth;
        else if (text[i] == u')')
            --depth;
        else if (text[i] == u',' && depth == 0)
            return i;
    }
    return text.size();
}

} // namespace

Formula::Formula(std::unique_ptr<Compiled> compiled) : m_compiled(std::move(compiled)) {}
Formula::~Formula() = default;
Formula::Formula(Formula&&) noexcept = default;
Formula& Formula::operator=(Formula&&) noexcept = default;

std::variant<Formula, FormulaError> Formula::compile(std::u16string_view text) {
    // The parser reads bytes: a character beyond ASCII can be no part of a formula, and stopping at it here
    // keeps every position the parser gives the position of a character of text.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] > 0x7F)
            return FormulaError{i, "Unexpected character '" + core::toUtf8(text.substr(i, 1)) + "'"};
    }
    if (text.find_first_not_of(u" \t") == std::u16string_view::npos)
        return FormulaError{0, "The formula is empty"};

    auto compiled = std::make_unique<Compiled>();
    try {
        compiled->parser.SetVarFactory(&Compiled::makeVariable, compiled.get());
        compiled->parser.SetExpr(std::string(text.begin(), text.end()));
        // The parser reads the formula on its first evaluation: every field is 1 for it.
        compiled->parser.Eval();
    } catch (const mu::Parser::exception_type& error) {
        const int position = error.GetPos();
        return FormulaError{position < 0 ? text.size()
                                         : std::min(static_cast<std::size_t>(position), text.size()),
                            error.GetMsg()};
    }
    // The parser takes "a, b" as several results and gives the last: a cell shows one, so the comma is an
    // error where it stands.
    if (compiled->parser.GetNumResults() > 1)
        return FormulaError{topLevelComma(text), "Only one value per formula: unexpected ','"};
    return Formula(std::move(compiled));
}

const std::vector<std::u16string>& Formula::fields() const {
    return m_compiled->fields;
}

FormulaValue Formula::evaluate(const core::UnitValues& unit) {
    Compiled& compiled = *m_compiled;
    for (std::size_t i = 0; i < compiled.values.size(); ++i) {
        const std::optional<std::u16string_view> text = unit.findFolded(compiled.foldedFields[i]);
        if (!text)
            return {std::nullopt, FormulaGap::MissingField, compiled.fields[i]};
        const std::optional<double> number = core::numberValue(*text);
        if (!number)
            return {std::nullopt, FormulaGap::NotANumber, compiled.fields[i]};
        compiled.values[i] = *number;
    }
    double result = 0;
    try {
        result = compiled.parser.Eval();
    } catch (const mu::Parser::exception_type&) {
        // A formula that parsed fails only on numbers it cannot take, which has no value either.
        return {std::nullopt, FormulaGap::NotFinite, {}};
    }
    if (!std::isfinite(result))
        return {std::nullopt, FormulaGap::NotFinite, {}};
    return {result, FormulaGap::None, {}};
}

} // namespace nirb::balance
