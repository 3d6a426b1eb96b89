#pragma once

#include "editor/field_rows.h"
#include "editor/mod_weapons_cache.h"
#include "editor/row_navigator.h"
#include "editor/unit_document.h"
#include "forms/form.h"
#include "forms/services.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace nirb::editor {

// Go to Definition and Back: from a unit's weapon, explosion or self-destruct row to the heading of the
// weapon it names, in the weapon file of the unit's mod that defines it, and back to the unit at that row.
// Opening the weapon file asks about the unit's unsaved edits as Open does.
class WeaponLinks : public QObject {
public:
    // open: opens a file with the cursor on the row of a 1-based line, as UnitEditor::openAt does.
    WeaponLinks(forms::Form& window, UnitDocument& document, FieldRows& rows, RowNavigator& navigator,
                ModWeaponsCache& weaponsCache, forms::MessageBoxService& messages,
                std::function<void(const QString& path, int line)> open);
    Q_DISABLE_COPY_MOVE(WeaponLinks)

    // Whether row k names a weapon that Go to Definition may follow: a unit's weapon, explosion or
    // self-destruct row.
    bool namesWeapon(int k) const;
    // Opens the weapon named by the current row at its heading; a name no weapon file of the mod defines is
    // said in a message, and nothing else happens. False when nothing was opened.
    bool goToDefinition();
    // Returns to the unit and row Go to Definition left; false when there is none to return to.
    bool back();
    bool canGoBack() const { return !m_trail.empty(); }

protected:
    // Ctrl+click on a row's name or value goes to the definition of the weapon it names.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Place {
        QString path;
        int row = 0;
    };
    void tell(const QString& message);

    forms::Form& m_window;
    UnitDocument& m_document;
    FieldRows& m_rows;
    RowNavigator& m_navigator;
    ModWeaponsCache& m_weaponsCache;
    forms::MessageBoxService& m_messages;
    std::function<void(const QString&, int)> m_open;
    // Where each Go to Definition came from, the latest last.
    std::vector<Place> m_trail;
};

} // namespace nirb::editor
