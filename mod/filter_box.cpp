/*
 * Ties a filter box to its proxy: each filterProblemChanged switches the box between the usage
 * tooltip with its default frame, and the problem as tooltip with a red frame.
 */
#include "mod/filter_box.h"

#include "mod/unit_filter_proxy.h"

#include <QLineEdit>

namespace nirb::mod {

void showFilterProblems(QLineEdit* box, UnitFilterProxy* proxy) {
    const QString usage =
        QObject::tr("Words in the file name, Name or Description, and conditions on fields such as "
                    "MaxDamage>1000, MaxDamage<=50, Category~SHIP (contains) or Side=ARM; all must hold");
    box->setToolTip(usage);
    QObject::connect(
        proxy, &UnitFilterProxy::filterProblemChanged, box, [box, usage](const QString& problem) {
            // An empty problem clears the style sheet, so the frame goes back to the platform's
            // own.
            box->setStyleSheet(
                problem.isEmpty() ? QString() : QStringLiteral("QLineEdit { border: 2px solid #d03030; }"));
            box->setToolTip(problem.isEmpty() ? usage : problem);
        });
}

} // namespace nirb::mod
