#pragma once

#include "core/weapon_checker.h"
#include "lsp/document_text.h"
#include "lsp/unit_analysis.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace nirb::lsp {

// The problems of a weapon file, as `nirb --check` finds them (its weapon names and IDs given twice
// included, in the file or against earlierFiles, the mod's files checked before it), each put on the key,
// value or name it is about; the rule is the code, its level the mod's (config may be nullptr). Keys are
// checked only with a catalog (nullptr: none was found); notes only when asked for. fileName is what a
// weapon defined twice in the file names the earlier place by.
std::vector<UnitDiagnostic> weaponDiagnostics(const DocumentText& text, core::WeaponCheckCatalog* catalog,
                                              bool notes, const std::string& fileName,
                                              const core::CheckConfig* config = nullptr,
                                              const core::ModWeaponCheck* earlierFiles = nullptr);

// The protocol's answers about one place in a weapon file; null when there is nothing to say there.
// Hover: a key's tooltip and help from the weapon catalog.
nlohmann::json weaponHover(const DocumentText& text, TextPosition at, core::WeaponCheckCatalog& catalog);
// Completion: the keys the weapon catalog knows for the section the cursor stands in, matched in any letter
// case and inserted as the catalog spells them.
nlohmann::json weaponCompletion(const DocumentText& text, TextPosition at, core::WeaponCheckCatalog& catalog);

} // namespace nirb::lsp
