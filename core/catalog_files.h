#pragma once

#include "core/catalog.h"

#include <optional>
#include <string>
#include <vector>

namespace nirb::core {

// Where the command line's catalogs lie, for the check and the language server alike.

// The unit catalog: the one named, else the working directory's nirb.cfg, else the first installed one (the
// working directory's name when there is none, so that the error names what was looked for).
std::string unitCatalogPath(const std::optional<std::string>& named,
                            const std::vector<std::string>& installedFolders);

// Reads the weapon catalog weapons.cfg beside the unit catalog, else the first installed one that can be
// read, into catalog; false when there is none (weapon keys then go unchecked).
bool readWeaponCatalog(const std::string& unitCatalogPath, const std::vector<std::string>& installedFolders,
                       Catalog& catalog);

} // namespace nirb::core
