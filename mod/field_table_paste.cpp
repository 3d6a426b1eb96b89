// The field table's cells set from texts as they stand, many fields at once: a block pasted from a
// spreadsheet, or a cell of the units compared side by side, is one step of the history, as a set box step
// is.
#include "mod/field_table_model.h"

#include "core/blanks.h"
#include "core/catalog.h"
#include "core/field_suggester.h"
#include "core/unit_file.h"

namespace nirb::mod {

FieldTableModel::EditResult FieldTableModel::setCellTexts(const std::vector<CellText>& cells,
                                                          const QString& stepName) {
    std::vector<FieldText> fields;
    fields.reserve(cells.size());
    for (const CellText& cell : cells) {
        const QModelIndex& index = cell.cell;
        if (!index.isValid() || index.model() != this || !(flags(index) & Qt::ItemIsEditable) ||
            index.column() < FirstFieldColumn) {
            EditResult refused;
            refused.error = tr("Only the cells of field columns can be set");
            return refused;
        }
        fields.push_back({std::size_t(index.row()),
                          m_fields[std::size_t(index.column() - FirstFieldColumn)].name, cell.text});
    }
    return setFieldTexts(fields, stepName);
}

FieldTableModel::EditResult FieldTableModel::setFieldTexts(const std::vector<FieldText>& fields,
                                                           const QString& stepName) {
    EditResult result;
    std::map<CellKey, std::size_t> stepOf; // a cell given twice takes its last text
    std::vector<CellStep> steps;
    for (const FieldText& field : fields) {
        const std::u16string typed = field.field.toStdU16String();
        const std::u16string typedName(core::trimBlanks(std::u16string_view(typed)));
        if (!m_units || field.unit >= m_units->units.size() || typedName.empty() ||
            core::checkValue(0, typedName)) {
            result.error = tr("\"%1\" is no field of a unit of the table").arg(field.field);
            return result;
        }
        std::u16string after = field.text.toStdU16String();
        if (core::checkValue(0, after)) {
            result.error = tr("%1 cannot be set to \"%2\": it holds a character a unit file cannot keep")
                               .arg(field.field.trimmed(), field.text);
            return result;
        }
        const CellKey key{field.unit, core::foldedName(typedName)};
        if (const auto seen = stepOf.find(key); seen != stepOf.end()) {
            steps[seen->second].after = std::move(after);
            continue;
        }
        std::u16string name = typedName;
        const std::int32_t entry = core::findField(m_catalog, name);
        if (entry >= 0 && !m_catalog.fieldNames[std::size_t(entry)].empty())
            name = m_catalog.fieldNames[std::size_t(entry)];
        const std::optional<std::u16string_view> current = cellValue(field.unit, key.field);
        stepOf.emplace(key, steps.size());
        steps.push_back({key, std::move(name),
                         current ? std::optional<std::u16string>(*current) : std::nullopt, std::move(after)});
    }
    // A cell left as it is, or an empty text where the unit sets nothing, is no change.
    std::erase_if(steps, [](const CellStep& step) {
        return step.before ? *step.before == *step.after : step.after->empty();
    });
    result.changed = int(steps.size());
    if (!steps.empty())
        pushStep(stepName, std::move(steps));
    return result;
}

} // namespace nirb::mod
