#include "core/choice_list.h"

#include "core/field_suggester.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace nirb::core {

std::vector<std::u16string> sortedWithoutCase(std::vector<std::u16string> names) {
    // Folded once per name rather than at every comparison.
    std::vector<std::pair<std::u16string, std::u16string>> keyed;
    keyed.reserve(names.size());
    for (std::u16string& name : names) {
        std::u16string folded = foldedName(name);
        keyed.emplace_back(std::move(folded), std::move(name));
    }
    std::sort(keyed.begin(), keyed.end());
    names.clear();
    for (auto& [folded, name] : keyed)
        names.push_back(std::move(name));
    return names;
}

std::vector<std::u16string> choicesWithModNames(const std::vector<std::u16string>& catalogList,
                                                const std::vector<std::u16string>& modNames) {
    std::unordered_set<std::u16string> taken;
    for (const std::u16string& name : catalogList)
        taken.insert(foldedName(name));
    std::vector<std::u16string> added;
    for (const std::u16string& name : modNames) {
        if (taken.insert(foldedName(name)).second)
            added.push_back(name);
    }
    std::vector<std::u16string> choices = catalogList;
    for (std::u16string& name : sortedWithoutCase(std::move(added)))
        choices.push_back(std::move(name));
    return choices;
}

} // namespace nirb::core
