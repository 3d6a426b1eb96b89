#include "core/unit_identities.h"

#include "core/check_config.h"
#include "core/file_listing.h"
#include "core/parallel_indexes.h"
#include "core/unit_file.h"
#include "core/whole_file.h"

#include <thread>

namespace nirb::core {

void ModUnitIdentities::add(const std::string& path, const std::vector<UnitIdentity>& identities) {
    for (const UnitIdentity& identity : identities) {
        std::vector<Holder>& holders = m_holders[{std::string(identity.rule), referenceKey(identity.value)}];
        if (holders.size() < 2)
            holders.push_back({path, identity.line});
    }
}

const ModUnitIdentities::Holder* ModUnitIdentities::firstBefore(std::string_view rule, std::string_view value,
                                                                const std::string& path) const {
    const auto found = m_holders.find(std::pair{std::string(rule), referenceKey(value)});
    if (found == m_holders.end())
        return nullptr;
    for (const Holder& holder : found->second) {
        if (holder.path != path)
            return holder.path < path ? &holder : nullptr;
    }
    return nullptr;
}

ModUnitIdentities readModUnitIdentities(const std::string& root, const CheckConfig* config) {
    const FileListing listing = listFilesBelow(root, ".fbi");
    std::vector<std::string> paths;
    for (const std::string& path : listing.files) {
        if (!config || !config->skips(path))
            paths.push_back(path);
    }
    // Read on every core: the window reads them as a unit of the mod is opened, and a mod holds thousands.
    // Each file's identities are kept by its place, and added in the listing's order.
    std::vector<std::string> relatives(paths.size());
    std::vector<std::vector<UnitIdentity>> found(paths.size());
    constexpr std::size_t kFilesAtATime = 16;
    const std::size_t threads = threadsFor(paths.size(), std::thread::hardware_concurrency(), kFilesAtATime);
    std::vector<UnitFileBytes> units(threads);
    forEachIndex(paths.size(), threads, kFilesAtATime, [&](std::size_t worker, std::size_t i) {
        const std::string& path = paths[i];
        const FileBytes file = readWholeFile(path, kMaxUnitFileBytes);
        // As the check: a file that cannot be read, or that holds NUL bytes, is no unit.
        if (file.error || file.bytes.find('\0') != std::string::npos)
            return true;
        readUnitRowBytes(file.bytes, units[worker]);
        relatives[i] =
            path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/'
                ? path.substr(root.size() + 1)
                : path;
        found[i] = unitReferences(relatives[i], file.bytes, units[worker], nullptr).identities;
        return true;
    });
    ModUnitIdentities identities;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!relatives[i].empty())
            identities.add(relatives[i], found[i]);
    }
    return identities;
}

CheckProblem duplicateUnitFinding(const std::string& path, const UnitIdentity& identity, CheckLevel level,
                                  const std::string& firstPath, std::size_t firstLine) {
    const char* field = identity.rule == rule::kDuplicateUnitName ? "UnitName" : "UnitNumber";
    return CheckProblem{path,
                        identity.line,
                        identity.column,
                        level,
                        std::string(identity.rule),
                        std::string(field) + " '" + identity.value + "' is also the " + field + " of " +
                            firstPath + " (line " + std::to_string(firstLine) + ")",
                        identity.lineText};
}

} // namespace nirb::core
