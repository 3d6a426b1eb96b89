#include "core/unit_identities.h"

#include "core/check_config.h"
#include "core/file_listing.h"
#include "core/unit_file.h"
#include "core/whole_file.h"

#include <algorithm>

namespace nirb::core {

namespace {

std::string folded(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return out;
}

} // namespace

void ModUnitIdentities::add(const std::string& path, const std::vector<UnitIdentity>& identities) {
    for (const UnitIdentity& identity : identities) {
        std::vector<Holder>& holders = m_holders[{std::string(identity.rule), folded(identity.value)}];
        if (holders.size() < 2)
            holders.push_back({path, identity.line});
    }
}

const ModUnitIdentities::Holder* ModUnitIdentities::firstBefore(std::string_view rule, std::string_view value,
                                                                const std::string& path) const {
    const auto found = m_holders.find(std::pair{std::string(rule), folded(value)});
    if (found == m_holders.end())
        return nullptr;
    for (const Holder& holder : found->second) {
        if (holder.path != path)
            return holder.path < path ? &holder : nullptr;
    }
    return nullptr;
}

ModUnitIdentities readModUnitIdentities(const std::string& root, const CheckConfig* config) {
    ModUnitIdentities identities;
    const FileListing listing = listFilesBelow(root, ".fbi");
    UnitFileBytes unit;
    for (const std::string& path : listing.files) {
        if (config && config->skips(path))
            continue;
        const FileBytes file = readWholeFile(path, kMaxUnitFileBytes);
        // As the check: a file that cannot be read, or that holds NUL bytes, is no unit.
        if (file.error || file.bytes.find('\0') != std::string::npos)
            continue;
        readUnitRowBytes(file.bytes, unit);
        const std::string relative =
            path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/'
                ? path.substr(root.size() + 1)
                : path;
        identities.add(relative, unitReferences(relative, file.bytes, unit, nullptr).identities);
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
