#include "lsp/lsp_command.h"

#include "core/catalog.h"
#include "core/whole_file.h"
#include "lsp/language_server.h"

#include <filesystem>
#include <optional>

namespace nirb::lsp {

namespace fs = std::filesystem;

namespace {

std::string catalogPath(const std::optional<std::string>& named,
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

// The weapon catalog beside the unit catalog, else where it is installed.
bool readWeaponCatalog(const std::string& unitCatalogPath, const std::vector<std::string>& installedFolders,
                       core::Catalog& catalog) {
    std::vector<std::string> candidates{(fs::path(unitCatalogPath).parent_path() / "weapons.cfg").string()};
    for (const std::string& folder : installedFolders)
        candidates.push_back((fs::path(folder) / "weapons.cfg").string());
    for (const std::string& path : candidates) {
        std::error_code error;
        if (!fs::is_regular_file(path, error))
            continue;
        const core::FileBytes bytes = core::readWholeFile(path);
        if (bytes.error)
            continue;
        core::parseCatalogBytes(bytes.bytes, catalog);
        catalog.loaded = true;
        return true;
    }
    return false;
}

} // namespace

bool isLspCommand(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--")
            return false;
        if (argument == "--lsp")
            return true;
    }
    return false;
}

int runLspCommand(const std::vector<std::string>& arguments, const LspEnvironment& environment) {
    std::optional<std::string> catalogFile;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--lsp" || argument == "--stdio") {
            continue; // "--stdio" is what several clients add by themselves
        } else if (argument == "--catalog" && i + 1 < arguments.size()) {
            catalogFile = arguments[++i];
        } else if (argument.starts_with("--catalog=")) {
            catalogFile = argument.substr(std::string_view("--catalog=").size());
        } else {
            environment.err << "nirb: unknown argument '" << argument << "' of --lsp\n"
                            << "usage: nirb --lsp [--catalog FILE]\n";
            return 2;
        }
    }
    const std::string path = catalogPath(catalogFile, environment.installedDataFolders);
    const core::FileBytes bytes = core::readWholeFile(path);
    if (bytes.error) {
        environment.err << "nirb: cannot read '" << path << "': " << bytes.error.message() << "\n";
        return 2;
    }
    core::Catalog catalog;
    core::parseCatalogBytes(bytes.bytes, catalog);
    catalog.loaded = true;
    core::Catalog weaponCatalog;
    const bool haveWeaponCatalog = readWeaponCatalog(path, environment.installedDataFolders, weaponCatalog);
    LanguageServer server(catalog, environment.out, environment.err);
    if (haveWeaponCatalog)
        server.useWeaponCatalog(weaponCatalog);
    return server.run(environment.in);
}

} // namespace nirb::lsp
