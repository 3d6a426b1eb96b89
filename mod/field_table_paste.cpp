// The field table's cells set from texts as they stand, many columns at once: a block pasted from a
// spreadsheet is one step of the history, as a set box step is.
#include "mod/field_table_model.h"

#include "core/unit_file.h"

namespace nirb::mod {

FieldTableModel::EditResult FieldTableModel::setCellTexts(const std::vector<CellText>& cells,
                                                          const QString& stepName) {
    EditResult result;
    std::map<CellKey, std::size_t> stepOf; // a cell given twice takes its last text
    std::vector<CellStep> steps;
    for (const CellText& cell : cells) {
        const QModelIndex& index = cell.cell;
        if (!index.isValid() || index.model() != this || !(flags(index) & Qt::ItemIsEditable) ||
            index.column() < FirstFieldColumn) {
            result.error = tr("Only the cells of field columns can be set");
            return result;
        }
        const Field& field = m_fields[std::size_t(index.column() - FirstFieldColumn)];
        const std::size_t unit = std::size_t(index.row());
        std::u16string after = cell.text.toStdU16String();
        if (core::checkValue(0, after)) {
            result.error = tr("%1 cannot be set to \"%2\": it holds a character a unit file cannot keep")
                               .arg(field.name, cell.text);
            return result;
        }
        const CellKey key{unit, field.key};
        const std::optional<std::u16string_view> current = cellValue(unit, field.key);
        if (const auto seen = stepOf.find(key); seen != stepOf.end()) {
            steps[seen->second].after = std::move(after);
            continue;
        }
        stepOf.emplace(key, steps.size());
        steps.push_back({key, field.name.toStdU16String(),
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
