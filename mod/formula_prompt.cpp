/*
 * Asks for a formula until the user cancels, leaves the box blank, or the table accepts it; a
 * refused formula shows the table's status text as a warning and comes back in the next prompt as
 * typed.
 */
#include "mod/formula_prompt.h"

#include "mod/field_table.h"

#include <QInputDialog>
#include <QMessageBox>

namespace nirb::mod {

void askFormulaColumn(QWidget* parent, FieldTable& table) {
    QString formula;
    while (true) {
        bool accepted = false;
        formula = QInputDialog::getText(
            parent, FieldTable::tr("New Formula Column"),
            FieldTable::tr("Formula over the unit's fields (any letter case), for example\n"
                           "MaxDamage / BuildCostMetal * 100   or   min(MaxVelocity, 3):"),
            QLineEdit::Normal, formula, &accepted);
        if (!accepted || formula.trimmed().isEmpty())
            return;
        if (table.addFormulaColumn(formula))
            return;
        // addFormulaColumn leaves its reason in the status text, read here for the message.
        QMessageBox::warning(parent, FieldTable::tr("New Formula Column"), table.statusText());
    }
}

} // namespace nirb::mod
