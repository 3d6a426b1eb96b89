#include "lsp/unit_analysis.h"

#include "core/utf8.h"
#include "lsp_session.h"

#include <gtest/gtest.h>

namespace nirb::lsp {
namespace {

// Everything a client is told of the problems, one text each.
std::vector<std::string> described(const std::vector<UnitDiagnostic>& diagnostics) {
    std::vector<std::string> found;
    for (const UnitDiagnostic& d : diagnostics) {
        found.push_back(std::to_string(d.range.start.line) + ":" + std::to_string(d.range.start.character) +
                        "-" + std::to_string(d.range.end.line) + ":" + std::to_string(d.range.end.character) +
                        " " + d.code + " " + d.message + (d.note ? " (note)" : "") +
                        (d.replacement ? " -> " + core::toUtf8(*d.replacement) : ""));
    }
    return found;
}

// Row changes keep the problems of the other rows as they were made; after each, every problem (with its
// message, which may name another row's line) is what a whole check of the text finds.
TEST(UnitDiagnosis, ProblemsAfterRowChangesAreThoseOfAWholeCheck) {
    const core::Catalog catalog = testCatalog();
    struct Change {
        std::size_t line;
        std::u16string after;
    };
    const Change changes[] = {
        {2, u"Nome=a;"},      // the first Name renamed: the next one is set first now
        {4, u"Name=c2;"},     // a value of a row set twice
        {2, u"Name=a;"},      // back: set first again
        {5, u"BuildTime=1;"}, // a misspelt name put right
        {6, u"CanMove=1;"},   // a value put right
        {3, u"//Name=b;"},    // a row set twice commented out
        {6, u"canmove=x;"},   // a value made wrong, the name in other letters
        {7, u"Namee=z;"},     // a new misspelling
    };
    for (const bool notes : {false, true}) {
        SCOPED_TRACE(notes ? "with notes" : "without notes");
        core::CheckCatalog checkCatalog(catalog);
        DocumentText text(
            u"[UNITINFO]\n{\nName=a;\nName=b;\nName=c;\nBuildTme=1;\nCanMove=7;\nFarAway=1;\n}\n");
        UnitDiagnosis typed(checkCatalog, nullptr);
        typed.checkAll(text);
        EXPECT_FALSE(typed.diagnostics(text, notes).empty());
        for (const Change& change : changes) {
            SCOPED_TRACE(core::toUtf8(change.after));
            const std::u16string before(text.line(change.line));
            text.replace({{change.line, 0}, {change.line, before.size()}}, change.after);
            ASSERT_TRUE(typed.rowLineChanged(change.line, before, text.line(change.line)));
            core::CheckCatalog freshCatalog(catalog);
            UnitDiagnosis fresh(freshCatalog, nullptr);
            fresh.checkAll(text);
            EXPECT_EQ(described(typed.diagnostics(text, notes)), described(fresh.diagnostics(text, notes)));
        }
    }
}

} // namespace
} // namespace nirb::lsp
