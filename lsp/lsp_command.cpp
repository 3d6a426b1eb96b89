#include "lsp/lsp_command.h"

#include "core/catalog.h"
#include "core/catalog_files.h"
#include "core/whole_file.h"
#include "lsp/language_server.h"

#include <optional>

namespace nirb::lsp {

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
    const std::string path = core::unitCatalogPath(catalogFile, environment.installedDataFolders);
    const core::FileBytes bytes = core::readWholeFile(path);
    if (bytes.error) {
        environment.err << "nirb: cannot read '" << path << "': " << bytes.error.message() << "\n";
        return 2;
    }
    core::Catalog catalog;
    core::parseCatalogBytes(bytes.bytes, catalog);
    catalog.loaded = true;
    core::Catalog weaponCatalog;
    const bool haveWeaponCatalog =
        core::readWeaponCatalog(path, environment.installedDataFolders, weaponCatalog);
    LanguageServer server(catalog, environment.out, environment.err);
    if (haveWeaponCatalog)
        server.useWeaponCatalog(weaponCatalog);
    return server.run(environment.in);
}

} // namespace nirb::lsp
