#pragma once

#include "balance/formula.h"
#include "core/firepower.h"
#include "core/unit_values.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>

namespace nirb::mod {

// One cell of a computed column: its number, or why it has none (also said for a number that leaves
// something out, such as the slots a unit's damage per second does not count).
struct ComputedCell {
    std::optional<double> value;
    QString text; // what the cell shows: the number, or nothing
    QString why;  // the cell's tooltip
};

// A column of the field table worked out from a unit's fields and its mod's weapons rather than read from
// its file: damage per second of a weapon slot or of the whole unit, its longest range, the figures per 100
// metal, or a formula of the user's own. Read-only.
class ComputedColumn {
public:
    enum class Kind {
        SlotDamagePerSecond,
        DamagePerSecond,
        LongestRange,
        HitPointsPer100Metal,
        DamagePerSecondPer100Metal,
        Formula,
    };

    // What the column box marks computed columns with, after their title.
    static QString mark();
    // The titles the column box offers, each with its mark.
    static QStringList offered();
    // The column whose title is typed (any letter case, blanks around it and the mark ignored): "Total DPS",
    // "Weapon2 DPS" (slots 1 to 32), ...; nothing for any other text.
    static std::optional<ComputedColumn> named(const QString& typed);
    // A column of the user's formula ("=" before it allowed), or the message saying where it does not parse.
    static std::variant<ComputedColumn, QString> ofFormula(const QString& typed);
    // The column a stored key stands for (see key()), or nothing for a key no column has.
    static std::optional<ComputedColumn> ofKey(const QString& key);

    Kind kind() const { return m_kind; }
    // The header's text: "Total DPS", "Weapon2 DPS", or the user's formula after "=".
    QString title() const;
    // What the header's tooltip says the column is worked out from.
    QString description() const;
    // What the column is kept as with the mod, for the next start.
    QString key() const;

    // The cell of a unit; firepower: the unit's figures against its mod's weapons, worked out once for all of
    // its computed cells.
    ComputedCell evaluate(const core::UnitValues& unit, const core::UnitFirepower& firepower) const;

private:
    ComputedColumn(Kind kind, int slot) : m_kind(kind), m_slot(slot) {}

    Kind m_kind = Kind::DamagePerSecond;
    int m_slot = 0; // for SlotDamagePerSecond: 1 for Weapon1
    QString m_formulaText;
    // Shared between copies of the column: the parser's compiled formula, evaluated on the window's thread.
    std::shared_ptr<balance::Formula> m_formula;
};

// A computed value as its cell shows it: at most two decimals, without trailing zeros.
QString computedNumberText(double value);

} // namespace nirb::mod
