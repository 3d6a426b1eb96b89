#include "core/same_name.h"

#include "core/blanks.h"
#include "core/code_page.h"

#include <algorithm>

namespace nirb::core {

bool sameName(std::u16string_view a, std::u16string_view b) {
    a = trimBlanks(a);
    b = trimBlanks(b);
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return x == y || foldLetterCase(x) == foldLetterCase(y);
           });
}

std::u16string nameKey(std::u16string_view name) {
    std::u16string key(trimBlanks(name));
    std::transform(key.begin(), key.end(), key.begin(), foldLetterCase);
    return key;
}

std::weak_ordering compareNames(std::u16string_view a, std::u16string_view b) {
    a = trimBlanks(a);
    b = trimBlanks(b);
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const char16_t ca = foldLetterCase(a[i]), cb = foldLetterCase(b[i]);
        if (ca != cb)
            return ca <=> cb;
    }
    return a.size() <=> b.size();
}

} // namespace nirb::core
