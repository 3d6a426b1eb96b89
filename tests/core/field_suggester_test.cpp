#include "core/catalog.h"
#include "core/field_suggester.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace nirb::core {
namespace {

// The likely intended name is found without comparing most names letter by letter: it is still the one a
// comparison with every name of the catalog finds (the nearest within the edits allowed, the first of
// equally near ones), over names in blocks of many of one length, in any letter case, beyond ASCII.
TEST(FieldSuggester, SuggestsWhatComparingEveryNameSuggests) {
    const std::u16string alphabet = u"aAbBcdeXyz_09\u00C9\u00E9+";
    std::uint32_t random = 2024;
    auto next = [&](std::size_t below) {
        random = random * 1103515245u + 12345u;
        return std::size_t(random >> 16) % below;
    };
    auto randomName = [&](std::size_t length) {
        std::u16string name;
        for (std::size_t i = 0; i < length; ++i)
            name.push_back(alphabet[next(alphabet.size())]);
        return name;
    };
    std::vector<std::u16string> names;
    std::u16string text = u"[UNITINFO]\n";
    for (int i = 0; i < 400; ++i) {
        // Most of one length or two, so that each length holds several blocks of names.
        const std::u16string name = randomName(i % 3 == 0 ? 3 + next(8) : 6 + next(2));
        names.push_back(name);
        text += name + u"=1;tip;help\n";
    }
    Catalog catalog;
    parseCatalog(text, catalog);
    FieldSuggester suggester(catalog);

    std::size_t suggested = 0, compared = 0;
    for (int i = 0; i < 3000; ++i) {
        // A catalog name with a few edits, or a name of its own.
        std::u16string asked = names[next(names.size())];
        if (i % 4 == 0) {
            asked = randomName(2 + next(9));
        } else {
            for (std::size_t edits = 1 + next(3); edits > 0 && !asked.empty(); --edits) {
                const std::size_t at = next(asked.size());
                switch (next(3)) {
                case 0:
                    asked[at] = alphabet[next(alphabet.size())];
                    break;
                case 1:
                    asked.erase(at, 1);
                    break;
                default:
                    asked.insert(asked.begin() + std::ptrdiff_t(at), alphabet[next(alphabet.size())]);
                }
            }
        }
        const FieldSuggester::Answer answer = suggester.ask(asked);
        if (asked.empty() || answer.known)
            continue;
        const std::u16string folded = foldedName(asked);
        const std::size_t allowed = folded.size() >= 6 ? 2 : 1;
        std::size_t best = allowed + 1;
        std::int32_t expected = -1;
        for (std::size_t entry = 0; entry < catalog.fieldNames.size(); ++entry) {
            if (catalog.fieldNames[entry].empty())
                continue;
            const std::size_t distance = editDistance(folded, foldedName(catalog.fieldNames[entry]), allowed);
            if (distance < best) {
                best = distance;
                expected = static_cast<std::int32_t>(entry);
            }
        }
        ++compared;
        suggested += expected >= 0 ? 1 : 0;
        EXPECT_EQ(answer.suggestion, expected) << testing::PrintToString(asked);
    }
    // Both kinds of answer were asked for many times.
    EXPECT_GT(suggested, 500u);
    EXPECT_GT(compared - suggested, 200u);
}

} // namespace
} // namespace nirb::core
