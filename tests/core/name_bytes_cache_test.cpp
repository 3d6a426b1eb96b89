#include "core/name_bytes_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nirb::core {
namespace {

// Names are kept by their bytes, compared as numbers up to 16 bytes and byte by byte beyond: a name finds
// its own entry or none, never the entry of a name that differs in one byte anywhere, in letter case or
// beyond ASCII, of any length the cache keeps.
TEST(NameBytesCache, FindsANameByAllOfItsBytes) {
    std::vector<std::string> names = {"",     "a",         "A",         "Name",      "name",
                                      "NAME", "BuildTime", "BuildTimf", "\xC9t\xE9", "\xC9t\xC9"};
    for (std::size_t length = 1; length <= NameBytesCache::kLongest + 2; ++length) {
        const std::string name(length, 'x');
        names.push_back(name);
        // The same length, one byte changed at the start, in the middle and at the end.
        for (const std::size_t at : {std::size_t(0), length / 2, length - 1}) {
            std::string changed = name;
            changed[at] = '\x80';
            names.push_back(changed);
        }
    }
    NameBytesCache all;
    for (std::size_t i = 0; i < names.size(); ++i) {
        NameBytesCache::Entry entry;
        entry.answer.entry = static_cast<std::int32_t>(i);
        all.store(names[i], entry);

        NameBytesCache alone; // with no other name to take its slot
        alone.store(names[i], entry);
        const NameBytesCache::Entry* found = alone.find(names[i]);
        if (names[i].size() > NameBytesCache::kLongest) {
            EXPECT_EQ(found, nullptr) << i;
        } else {
            ASSERT_NE(found, nullptr) << i;
            EXPECT_EQ(found->answer.entry, static_cast<std::int32_t>(i));
        }
    }
    std::size_t found = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A name found is found with its own entry; a later name of its slot may have taken its place.
        if (const NameBytesCache::Entry* entry = all.find(names[i])) {
            EXPECT_EQ(names[std::size_t(entry->answer.entry)], names[i]) << i;
            ++found;
        }
    }
    EXPECT_GT(found, names.size() / 2);
}

} // namespace
} // namespace nirb::core
