#pragma once

#include "core/weapon_rename.h"

#include <QString>

namespace nirb::mod {

class FieldTableModel;

// Puts a planned rename of a weapon into the table's unsaved changes as one step of its history (undone and
// redone whole): the weapon's header and each unit's field that names it, written by Save All. mod: the
// texts the plan was made from, its units in the table's order. The reason, and nothing changed, when the
// plan no longer fits what the table holds: a unit changed on disk since the table read it, a cell of the
// plan or one naming the weapon edited and not saved, or another rename not saved.
QString pushWeaponRename(FieldTableModel& model, const core::WeaponRenamePlan& plan,
                         const core::ModTexts& mod);

} // namespace nirb::mod
