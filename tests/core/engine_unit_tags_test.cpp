#include "core/engine_unit_tags.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

namespace nirb::core {
namespace {

// The table compiled in is the list shipped in data/ (scripts/engine-tags-table writes it again).
TEST(EngineUnitTags, AreTheShippedListsTags) {
    std::ifstream list(std::string(NIRB_SHIPPED_DATA_DIR) + "/engine-unit-tags.tsv");
    ASSERT_TRUE(list);
    const std::regex tagLine(R"(^([A-Za-z_][A-Za-z0-9_]*)\t(bool|int|float|float\[3\]|string)(\t.*)?$)");
    std::size_t tags = 0;
    for (std::string line; std::getline(list, line);) {
        std::smatch match;
        if (!std::regex_match(line, match, tagLine))
            continue;
        ++tags;
        const EngineUnitTag* tag = findEngineUnitTag(match[1].str());
        ASSERT_NE(tag, nullptr) << line;
        EXPECT_EQ(tag->name, match[1].str());
        EXPECT_EQ(engineTagTypeName(tag->type), match[2].str());
    }
    EXPECT_EQ(tags, engineUnitTags().size());
    EXPECT_GT(tags, 200u);
    EXPECT_NE(findEngineUnitTag("TURNRATE"), nullptr) << "any letter case";
    EXPECT_EQ(findEngineUnitTag("sortbias"), nullptr);
}

TEST(EngineUnitTags, ValuesAreHeldToTheirType) {
    struct Case {
        EngineTagType type;
        const char* value;
        bool fits;
    };
    for (const Case& c : std::vector<Case>{{EngineTagType::Bool, "1", true},
                                           {EngineTagType::Bool, " TRUE ", true},
                                           {EngineTagType::Bool, "2", false},
                                           {EngineTagType::Int, "-12", true},
                                           {EngineTagType::Int, "1.5", false},
                                           {EngineTagType::Float, "1.5e3", true},
                                           {EngineTagType::Float, "fast", false},
                                           {EngineTagType::Float, "", false},
                                           {EngineTagType::Float3, "0 1.5 -2", true},
                                           {EngineTagType::Float3, "0,1,2", true},
                                           {EngineTagType::Float3, "0 1", false},
                                           {EngineTagType::Float3, "0 1 x", false},
                                           {EngineTagType::String, "anything at all", true}}) {
        EXPECT_EQ(fitsEngineTagType(c.type, c.value), c.fits)
            << engineTagTypeName(c.type) << " '" << c.value << "'";
    }
}

} // namespace
} // namespace nirb::core
