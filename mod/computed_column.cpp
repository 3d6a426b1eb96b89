/*
 * Implements computed columns: turning a typed title, a formula or a stored key into a column,
 * naming and describing it, and working out its cell for one unit. The fixed kinds share one table
 * that gives each its title and stored key, and named(), ofKey(), title() and key() all go through
 * it. Slot columns carry their slot number, while formula columns carry their text and compiled
 * formula. evaluate() reads the precomputed firepower figures for every kind except a formula,
 * which runs against the unit's values. Each cell gets its shown text from computedNumberText and
 * a tooltip reason when it has no number or leaves slots out.
 */
#include "mod/computed_column.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cmath>

namespace nirb::mod {

namespace {

// These free functions belong to no QObject, so they translate under the class's context by hand.
QString tr(const char* text) {
    return QCoreApplication::translate("nirb::mod::ComputedColumn", text);
}

// char16_t and QChar are both 16 bits wide, so the cast reads the view's UTF-16 units without
// converting them.
QString toQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

struct Fixed {
    ComputedColumn::Kind kind;
    const char* title;
    const char* key;
};
// The columns with a title of their own; a weapon slot's is "Weapon<n> DPS".
constexpr Fixed kFixed[] = {
    {ComputedColumn::Kind::DamagePerSecond, "Total DPS", "dps"},
    {ComputedColumn::Kind::LongestRange, "Longest Range", "range"},
    {ComputedColumn::Kind::HitPointsPer100Metal, "HP per 100 Metal", "hp-per-100-metal"},
    {ComputedColumn::Kind::DamagePerSecondPer100Metal, "DPS per 100 Metal", "dps-per-100-metal"},
};
// The slots the column box lists; any slot up to core::kMaxWeaponSlots can be typed.
constexpr int kOfferedSlots = 3;

// Prefixes of stored keys: ofKey() uses them to tell slot and formula columns apart, and key()
// writes them back the same way.
const QString kSlotKey = QStringLiteral("slot-dps:");
const QString kFormulaKey = QStringLiteral("formula:");

QString slotTitle(int slot) {
    return QStringLiteral("Weapon%1 DPS").arg(slot);
}

QString withoutMark(const QString& typed) {
    // The text is trimmed, the mark is cut off in any letter case, and the rest is trimmed again,
    // so "  Total DPS (computed) " becomes "Total DPS" in English.
    QString text = typed.trimmed();
    if (text.endsWith(ComputedColumn::mark(), Qt::CaseInsensitive))
        text.chop(ComputedColumn::mark().size());
    return text.trimmed();
}

// Why a weapon slot adds nothing, as its cell's tooltip says it.
QString slotReasonText(const core::SlotFirepower& slot) {
    const QString weapon = toQString(slot.weapon);
    const QString key = toQString(slot.key);
    switch (slot.reason) {
    case core::SlotReason::Counted:
        return QString();
    case core::SlotReason::NamesNoWeapon:
        return weapon.isEmpty() ? tr("Weapon%1 is empty: no weapon").arg(slot.slot)
                                : tr("Weapon%1 is %2: no weapon").arg(slot.slot).arg(weapon);
    case core::SlotReason::UnknownWeapon:
        return tr("No weapon of the mod is called %1").arg(weapon);
    case core::SlotReason::MissingKey:
        // The damage key gets its own wording naming the [DAMAGE] default entry; any other missing
        // key is named as it stands.
        return key == QLatin1String("damage.default") ? tr("%1 has no damage ([DAMAGE] default)").arg(weapon)
                                                      : tr("%1 has no %2").arg(weapon, key);
    case core::SlotReason::NotANumber:
        return tr("%1's %2 is no number").arg(weapon, key);
    case core::SlotReason::ZeroReloadTime:
        return tr("%1's reloadtime is 0 or less").arg(weapon);
    }
    // A reason value outside the listed enumerators gives no text.
    return QString();
}

QString figureReasonText(const core::UnitFigure& figure) {
    const QString field = toQString(figure.field);
    switch (figure.reason) {
    case core::NoValueReason::None:
        return QString();
    case core::NoValueReason::MissingField:
        return tr("Not set in this unit: %1").arg(field);
    case core::NoValueReason::NotANumber:
        return tr("%1 is no number").arg(field);
    case core::NoValueReason::ZeroCost:
        return tr("%1 is 0: nothing to divide by").arg(field);
    }
    return QString();
}

// The slots that count nothing, one a line, after the cell's own text.
QString slotsLeftOut(const core::UnitFirepower& firepower) {
    QStringList lines;
    for (const core::SlotFirepower& slot : firepower.weaponSlots) {
        // Each uncounted slot adds a line such as "Weapon2 counts nothing: No weapon of the mod is
        // called X"; an empty result means every slot counted.
        if (slot.reason != core::SlotReason::Counted)
            lines << tr("Weapon%1 counts nothing: %2").arg(slot.slot).arg(slotReasonText(slot));
    }
    return lines.join(QLatin1Char('\n'));
}

ComputedCell cellOf(std::optional<double> value, QString why) {
    // Without a value the shown text is empty and the reason goes only to the tooltip.
    return {value, value ? computedNumberText(*value) : QString(), std::move(why)};
}

} // namespace

// Values of 1e12 and above in magnitude get six significant digits, so 1e12 shows as 1e+12.
// Smaller values get two decimals, then lose their trailing zeros and any bare point: 12.50 shows
// as 12.5 and 3.00 as 3.
QString computedNumberText(double value) {
    // Infinity and NaN show as empty cells.
    if (!std::isfinite(value))
        return QString();
    if (std::abs(value) >= 1e12)
        return QString::number(value, 'g', 6);
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // -0.001 shows as 0, not as "-0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString ComputedColumn::mark() {
    return tr(" (computed)");
}

// The fixed titles come translated, then Weapon1 to Weapon3 DPS, each followed by the mark.
QStringList ComputedColumn::offered() {
    QStringList titles;
    for (const Fixed& fixed : kFixed)
        titles << tr(fixed.title) + mark();
    for (int slot = 1; slot <= kOfferedSlots; ++slot)
        titles << slotTitle(slot) + mark();
    return titles;
}

std::optional<ComputedColumn> ComputedColumn::named(const QString& typed) {
    const QString title = withoutMark(typed);
    // Fixed titles are matched against their untranslated text, ignoring case.
    for (const Fixed& fixed : kFixed) {
        if (title.compare(QLatin1String(fixed.title), Qt::CaseInsensitive) == 0)
            return ComputedColumn(fixed.kind, 0);
    }
    // One or two digits with optional blanks before DPS are accepted, and the range is checked
    // after: "Weapon12 DPS" and "weapon2dps" match, "Weapon 2 DPS" does not, and "Weapon0 DPS"
    // fails the range check.
    static const QRegularExpression slotPattern(QStringLiteral("^weapon(\\d{1,2})\\s*dps$"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = slotPattern.match(title);
    if (match.hasMatch()) {
        const int slot = match.captured(1).toInt();
        if (slot >= 1 && slot <= core::kMaxWeaponSlots)
            return ComputedColumn(Kind::SlotDamagePerSecond, slot);
    }
    return std::nullopt;
}

std::variant<ComputedColumn, QString> ComputedColumn::ofFormula(const QString& typed) {
    QString text = typed.trimmed();
    if (text.startsWith(QLatin1Char('=')))
        text = text.mid(1).trimmed();
    auto compiled = balance::Formula::compile(text.toStdU16String());
    if (const auto* error = std::get_if<balance::FormulaError>(&compiled)) {
        const QString message = QString::fromStdString(error->message);
        // The error position counts characters of the text after the "=" and trimming. A position
        // at or past the end is reported as "at its end"; any other is shown counted from 1, with
        // up to 12 characters of text from there.
        if (error->position >= std::size_t(text.size()))
            return tr("The formula \"%1\" does not parse: %2 (at its end)").arg(text, message);
        return tr("The formula \"%1\" does not parse at character %2 (\"%3\"): %4")
            .arg(text)
            .arg(error->position + 1)
            .arg(text.mid(qsizetype(error->position), 12), message);
    }
    ComputedColumn column(Kind::Formula, 0);
    column.m_formulaText = text;
    // The compiled formula sits behind a shared_ptr, so copies of the column, such as those the
    // compare window's rows capture, all use one compiled formula.
    column.m_formula = std::make_shared<balance::Formula>(std::move(std::get<balance::Formula>(compiled)));
    return column;
}

std::optional<ComputedColumn> ComputedColumn::ofKey(const QString& key) {
    for (const Fixed& fixed : kFixed) {
        if (key == QLatin1String(fixed.key))
            return ComputedColumn(fixed.kind, 0);
    }
    if (key.startsWith(kSlotKey)) {
        bool number = false;
        // toInt fails when anything follows the number, so "slot-dps:2x" gives nothing.
        const int slot = key.mid(kSlotKey.size()).toInt(&number);
        if (number && slot >= 1 && slot <= core::kMaxWeaponSlots)
            return ComputedColumn(Kind::SlotDamagePerSecond, slot);
        return std::nullopt;
    }
    if (key.startsWith(kFormulaKey)) {
        // A formula key whose text no longer compiles gives nothing, just as an unknown key does.
        auto formula = ofFormula(key.mid(kFormulaKey.size()));
        if (auto* column = std::get_if<ComputedColumn>(&formula))
            return std::move(*column);
    }
    return std::nullopt;
}

QString ComputedColumn::title() const {
    if (m_kind == Kind::SlotDamagePerSecond)
        return slotTitle(m_slot);
    // The "=" prefix keeps formula titles apart from fixed ones, and ofFormula accepts it when the
    // title is typed back.
    if (m_kind == Kind::Formula)
        return QLatin1Char('=') + m_formulaText;
    for (const Fixed& fixed : kFixed) {
        if (fixed.kind == m_kind)
            return tr(fixed.title);
    }
    return QString();
}

QString ComputedColumn::key() const {
    if (m_kind == Kind::SlotDamagePerSecond)
        return kSlotKey + QString::number(m_slot);
    if (m_kind == Kind::Formula)
        return kFormulaKey + m_formulaText;
    // Keys stay untranslated, unlike titles, so a column kept under one language is read back
    // under another.
    for (const Fixed& fixed : kFixed) {
        if (fixed.kind == m_kind)
            return QLatin1String(fixed.key);
    }
    return QString();
}

QString ComputedColumn::description() const {
    // The per-weapon rule is shared by the slot and total kinds, so both tooltips state it the
    // same way.
    const QString perWeapon =
        tr("[DAMAGE] default × burst × projectiles / reloadtime (burst and projectiles 1 when not set)");
    QString formula;
    switch (m_kind) {
    case Kind::SlotDamagePerSecond:
        formula = tr("Damage per second of the weapon Weapon%1 names: %2").arg(m_slot).arg(perWeapon);
        break;
    case Kind::DamagePerSecond:
        formula = tr("Damage per second of every weapon slot together, each %1").arg(perWeapon);
        break;
    case Kind::LongestRange:
        formula = tr("The longest range of the weapons the unit's slots name");
        break;
    case Kind::HitPointsPer100Metal:
        formula = tr("MaxDamage / BuildCostMetal × 100");
        break;
    case Kind::DamagePerSecondPer100Metal:
        formula = tr("Total DPS / BuildCostMetal × 100");
        break;
    case Kind::Formula:
        formula = m_formulaText;
        break;
    }
    return tr("Computed, read-only: %1").arg(formula);
}

ComputedCell ComputedColumn::evaluate(const core::UnitValues& unit,
                                      const core::UnitFirepower& firepower) const {
    switch (m_kind) {
    case Kind::SlotDamagePerSecond: {
        // The slot column looks for its own slot among the unit's slots; when it is not among
        // them, the cell is empty and says the unit does not set it.
        for (const core::SlotFirepower& slot : firepower.weaponSlots) {
            if (slot.slot != m_slot)
                continue;
            if (slot.reason != core::SlotReason::Counted)
                return cellOf(std::nullopt, slotReasonText(slot));
            return cellOf(slot.damagePerSecond, toQString(slot.weapon));
        }
        return cellOf(std::nullopt, tr("Not set in this unit: Weapon%1").arg(m_slot));
    }
    case Kind::DamagePerSecond:
        // With no slot at all, the total is still shown as firepower gives it, and the tooltip
        // says no slot is set.
        if (firepower.weaponSlots.empty())
            return cellOf(firepower.damagePerSecond, tr("The unit sets no weapon slot"));
        return cellOf(firepower.damagePerSecond, slotsLeftOut(firepower));
    case Kind::LongestRange:
        // Without any range, the tooltip lists the slots left out or, when none are, says no
        // weapon has a range.
        if (!firepower.longestRange) {
            const QString leftOut = slotsLeftOut(firepower);
            return cellOf(std::nullopt,
                          leftOut.isEmpty() ? tr("No weapon of the unit has a range") : leftOut);
        }
        return cellOf(firepower.longestRange, QString());
    case Kind::HitPointsPer100Metal:
        return cellOf(firepower.hitPointsPer100Metal.value, figureReasonText(firepower.hitPointsPer100Metal));
    case Kind::DamagePerSecondPer100Metal: {
        const core::UnitFigure& figure = firepower.damagePerSecondPer100Metal;
        if (!figure.value)
            return cellOf(std::nullopt, figureReasonText(figure));
        // With a value, the tooltip lists any slots left out, since this figure is built on the
        // total damage per second.
        return cellOf(figure.value, slotsLeftOut(firepower));
    }
    case Kind::Formula: {
        // A formula reads the unit's own values, not the firepower figures; each gap names the
        // field that stopped it, except a result that is not finite.
        const balance::FormulaValue result = m_formula->evaluate(unit);
        switch (result.gap) {
        case balance::FormulaGap::None:
            return cellOf(result.value, QString());
        case balance::FormulaGap::MissingField:
            return cellOf(std::nullopt, tr("Not set in this unit: %1").arg(toQString(result.field)));
        case balance::FormulaGap::NotANumber:
            return cellOf(std::nullopt, tr("%1 is no number").arg(toQString(result.field)));
        case balance::FormulaGap::NotFinite:
            return cellOf(std::nullopt, tr("No finite result (a division by 0?)"));
        }
        break;
    }
    }
    // A kind not handled above gives an empty cell with no value and no tooltip.
    return {};
}

} // namespace nirb::mod
