// The outline of a unit kept in step with rows added and removed: after each change it says what reading
// the text a save would write says about where the rows stand.
#include "core/unit_outline.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace nirb::core {
namespace {

void expectSameOutline(const UnitFileContent& kept, const UnitFileContent& read) {
    EXPECT_EQ(kept.places, read.places);
    EXPECT_EQ(kept.sections, read.sections);
    EXPECT_EQ(kept.rowsBeforeUnitEnd, read.rowsBeforeUnitEnd);
}

TEST(UnitOutline, AddedAndRemovedRowsStandWhereTheWrittenTextPutsThem) {
    const std::u16string before =
        u"[UNITINFO]\n{\n\tName=A;\n\t[customParams]\n\t{\n\t\tx=1;\n\t\ty=2;\n\t}\n"
        u"\t// a note\n\tSide=ARM;\n}\nafter=1;\n";
    const struct {
        const char* what;
        bool insert;
        std::size_t row;
        std::int32_t section;
        std::u16string after;
    } cases[] = {
        {"after the first row", true, 1, -1,
         u"[UNITINFO]\n{\n\tName=A;\n\tNew=0;\n\t[customParams]\n\t{\n\t\tx=1;\n\t\ty=2;\n\t}\n"
         u"\t// a note\n\tSide=ARM;\n}\nafter=1;\n"},
        {"inside the sub-section", true, 2, 0,
         u"[UNITINFO]\n{\n\tName=A;\n\t[customParams]\n\t{\n\t\tx=1;\n\t\tNew=0;\n\t\ty=2;\n\t}\n"
         u"\t// a note\n\tSide=ARM;\n}\nafter=1;\n"},
        {"at the end of the sub-section", true, 3, 0,
         u"[UNITINFO]\n{\n\tName=A;\n\t[customParams]\n\t{\n\t\tx=1;\n\t\ty=2;\n\t\tNew=0;\n\t}\n"
         u"\t// a note\n\tSide=ARM;\n}\nafter=1;\n"},
        {"after the last row of the unit", true, 4, -1,
         u"[UNITINFO]\n{\n\tName=A;\n\t[customParams]\n\t{\n\t\tx=1;\n\t\ty=2;\n\t}\n"
         u"\t// a note\n\tSide=ARM;\n\tNew=0;\n}\nafter=1;\n"},
        {"the first row away", false, 0, -1,
         u"[UNITINFO]\n{\n\t[customParams]\n\t{\n\t\tx=1;\n\t\ty=2;\n\t}\n"
         u"\t// a note\n\tSide=ARM;\n}\nafter=1;\n"},
        {"a sub-section row away", false, 1, -1,
         u"[UNITINFO]\n{\n\tName=A;\n\t[customParams]\n\t{\n\t\ty=2;\n\t}\n"
         u"\t// a note\n\tSide=ARM;\n}\nafter=1;\n"},
        {"the row after the unit away", false, 4, -1,
         u"[UNITINFO]\n{\n\tName=A;\n\t[customParams]\n\t{\n\t\tx=1;\n\t\ty=2;\n\t}\n"
         u"\t// a note\n\tSide=ARM;\n}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnitFileContent kept = readUnitText(before);
        if (c.insert)
            insertOutlineRow(kept, c.row, c.section);
        else
            removeOutlineRow(kept, c.row);
        expectSameOutline(kept, readUnitText(c.after));
    }
}

// A sub-section whose rows are all taken away keeps its place among the sections, and takes its row back
// at the line it had.
TEST(UnitOutline, AnEmptiedSubSectionTakesItsRowBack) {
    const std::u16string text = u"[UNITINFO]\n{\n\tName=A;\n\t[s]\n\t{\n\t\tx=1;\n\t}\n\tSide=ARM;\n}\n";
    UnitFileContent kept = readUnitText(text);
    removeOutlineRow(kept, 1);
    ASSERT_EQ(kept.sections.size(), 1u);
    EXPECT_EQ(kept.sections[0].rowCount, 0u);
    insertOutlineRow(kept, 1, 0, 6);
    expectSameOutline(kept, readUnitText(text));
}

} // namespace
} // namespace nirb::core
