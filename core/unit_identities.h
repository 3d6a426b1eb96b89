#pragma once

#include "core/check_problem.h"
#include "core/mod_references.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nirb::core {

struct CheckConfig;

// The units of one mod that hold each UnitName and UnitNumber, as a check of the mod's folder meets them (in
// the order their paths sort): of two units with one name, the later is reported, naming the first.
class ModUnitIdentities {
public:
    struct Holder {
        std::string path;
        std::size_t line = 0;
    };
    // The identities of the unit at path; units are added in the order their paths sort.
    void add(const std::string& path, const std::vector<UnitIdentity>& identities);
    // The unit that a unit at path holding value for rule is reported against: the first other unit to hold
    // it, when that one comes before path; nullptr when none does.
    const Holder* firstBefore(std::string_view rule, std::string_view value, const std::string& path) const;

private:
    // By rule and value in small letters: the first two units that hold it, so that a unit asking about
    // itself finds the other one.
    std::map<std::pair<std::string, std::string>, std::vector<Holder>, std::less<>> m_holders;
};

// The identities of every unit file below root (paths relative to root, as the check of root's folder from
// inside it names them), less those the mod's config skips (config may be nullptr); files that cannot be
// read are left out.
ModUnitIdentities readModUnitIdentities(const std::string& root, const CheckConfig* config);

// The finding of a unit at path that holds identity, which first holds already (its path and line), at level.
CheckProblem duplicateUnitFinding(const std::string& path, const UnitIdentity& identity, CheckLevel level,
                                  const std::string& firstPath, std::size_t firstLine);

} // namespace nirb::core
