#include "core/catalog_files.h"

#include "core/whole_file.h"

#include <filesystem>

namespace nirb::core {

namespace fs = std::filesystem;

std::string unitCatalogPath(const std::optional<std::string>& named,
                            const std::vector<std::string>& installedFolders) {
    if (named)
        return *named;
    const std::string name = "nirb.cfg";
    std::error_code error;
    if (fs::exists(name, error))
        return name;
    for (const std::string& folder : installedFolders) {
        const std::string path = (fs::path(folder) / name).string();
        if (fs::is_regular_file(path, error))
            return path;
    }
    return name;
}

bool readWeaponCatalog(const std::string& unitCatalogPath, const std::vector<std::string>& installedFolders,
                       Catalog& catalog) {
    std::vector<std::string> candidates{(fs::path(unitCatalogPath).parent_path() / "weapons.cfg").string()};
    for (const std::string& folder : installedFolders)
        candidates.push_back((fs::path(folder) / "weapons.cfg").string());
    for (const std::string& path : candidates) {
        std::error_code error;
        if (!fs::is_regular_file(path, error))
            continue;
        const FileBytes bytes = readWholeFile(path);
        if (bytes.error)
            continue;
        parseCatalogBytes(bytes.bytes, catalog);
        catalog.loaded = true;
        return true;
    }
    return false;
}

} // namespace nirb::core
