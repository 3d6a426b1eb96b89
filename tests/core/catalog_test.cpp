/*
 * Tests parseCatalog on UTF-16 text and parseCatalogBytes on code-page bytes, together with
 * resetArrays, findField and lookupField over the Catalog they fill. Parsing sorts lines into the
 * [UNITINFO] field columns (name, default, tip, help, kind) and the weapon, explode and
 * self-destruct lists, and the cases pin down headers, splitting, repeated sections and line ends.
 * Lookups work only once the caller has set loaded, try the exact spelling before any letter case,
 * and leave the index untouched on a miss. The last test parses a huge line in a forked child
 * under an address-space limit, to bound the memory that parsing needs.
 */
#include "core/catalog.h"
#include "core/code_page.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <new>
#include <string>

namespace nirb::core {
namespace {

// Starts from a fresh Catalog, so each case sees only what its own text produces.
Catalog parsed(std::u16string_view text) {
    Catalog catalog;
    parseCatalog(text, catalog);
    return catalog;
}

// The state of every array that has no entries: a single empty string rather than an empty array.
const TextArray kOneEmpty{u""};

TEST(Catalog, EmptyTextLeavesEveryArrayWithOneEmptyElement) {
    Catalog catalog;
    // These stale entries must not survive a parse of empty text.
    catalog.fieldNames = {u"stale", u"entries"};
    parseCatalog(u"", catalog);
    for (const TextArray* array :
         {&catalog.fieldNames, &catalog.fieldDefaults, &catalog.fieldTips, &catalog.fieldHelp,
          &catalog.weaponList, &catalog.explodeList, &catalog.selfDestructList}) {
        EXPECT_EQ(*array, kOneEmpty);
    }
    EXPECT_FALSE(catalog.loaded) << "the caller decides when the catalog counts as loaded";
}

TEST(Catalog, ReadsEverySectionInAnyOrder) {
    // Lines before the first header, blank lines and lines without a ";" are skipped. A list entry
    // is the text before the first ";" with one leading tab removed and spaces kept. A header is
    // followed by ignored text, pieces after the help are dropped, and a last line with no line
    // end is still read.
    const Catalog catalog = parsed(u"; lines before the first header are skipped;\r\n"
                                   u"Orphan=1;tip;help\r\n"
                                   u"[WEAPONS]\r\n"
                                   u"\tARM_LIGHTLASER;\r\n"
                                   u"\r\n"
                                   u"a line without a semicolon\r\n"
                                   u"  BIG GUN  ;ignored\r\n"
                                   u"[UNITINFO] and whatever follows\r\n"
                                   u"\tName=Tank;The unit's name;Shown in the game.\r\n"
                                   u"\tMaxDamage=100;Hit points;How much it takes;extra\r\n"
                                   u"[SELFDESTRUCTAS]\r\n"
                                   u"SMALL_UNIT;\r\n"
                                   u"[EXPLODEAS]\r\n"
                                   u"BIG_UNITEX;\r\n"
                                   u"SMALL_UNITEX;");
    EXPECT_EQ(catalog.fieldNames, (TextArray{u"Name", u"MaxDamage"}));
    EXPECT_EQ(catalog.fieldDefaults, (TextArray{u"Tank", u"100"}));
    EXPECT_EQ(catalog.fieldTips, (TextArray{u"The unit's name", u"Hit points"}));
    EXPECT_EQ(catalog.fieldHelp, (TextArray{u"Shown in the game.", u"How much it takes"}));
    EXPECT_EQ(catalog.weaponList, (TextArray{u"ARM_LIGHTLASER", u"  BIG GUN  "}));
    EXPECT_EQ(catalog.explodeList, (TextArray{u"BIG_UNITEX", u"SMALL_UNITEX"}));
    EXPECT_EQ(catalog.selfDestructList, (TextArray{u"SMALL_UNIT"}));
}

TEST(Catalog, TakesTheFieldColumnsWithTheSplitter) {
    struct Case {
        std::u16string line;
        std::u16string name, value, tip, help;
    };
    const Case cases[] = {
        {u"Name=Tank;tip;help", u"Name", u"Tank", u"tip", u"help"},
        {u"Name=Tank;", u"Name", u"Tank", u"", u""},
        {u"NoEquals;tip;help", u"NoEquals;tip;help", u"", u"tip", u"help"},
        {u"A=b=c;t;h", u"A", u"b", u"t", u"h"},
        {u"Eq=a;t=x;h", u"Eq", u"a", u"t=x", u"h"},
        {u"K=;;h", u"K", u"", u"", u"h"},
        {u"Spaced = v ; tip ; help ;rest", u"Spaced ", u" v ", u" tip ", u" help "},
        {u"\tOneTab=1;t;h", u"OneTab", u"1", u"t", u"h"},
        {u"\t\tTwoTabs=1;t;h", u"\tTwoTabs", u"1", u"t", u"h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        // A worked case: "Spaced = v ; tip ; help ;rest" splits at the first "=" and the following
        // ";" characters without trimming, giving "Spaced ", " v ", " tip " and " help ". A line
        // with no "=" keeps the whole line as its name. One leading tab is dropped, and of two
        // tabs one stays.
        const Catalog catalog = parsed(u"[UNITINFO]\r\n" + c.line + u"\r\n");
        EXPECT_EQ(catalog.fieldNames, TextArray{c.name});
        EXPECT_EQ(catalog.fieldDefaults, TextArray{c.value});
        EXPECT_EQ(catalog.fieldTips, TextArray{c.tip});
        EXPECT_EQ(catalog.fieldHelp, TextArray{c.help});
    }
}

// The kind of a field's value is the optional fourth piece; a catalog without kinds reads as before.
TEST(Catalog, TakesTheKindFromTheFourthPiece) {
    struct Case {
        std::u16string line;
        FieldKind kind;
        std::u16string help;
    };
    // The kind word is trimmed of spaces and tabs and must match in lower case, so " number\t" is
    // Number and "Number" is None. An unknown or empty word is None, a fifth piece is ignored, and
    // too few pieces leave the help empty.
    const Case cases[] = {
        {u"CanMove=1;t;h;switch", FieldKind::Switch, u"h"},
        {u"MaxDamage=1;t;h;number", FieldKind::Number, u"h"},
        {u"WeaponMainDir1=0 0 1;t;h;numbers", FieldKind::Numbers, u"h"},
        {u"Name=x;t;h;text", FieldKind::Text, u"h"},
        {u"Padded=1;t;h; number\t", FieldKind::Number, u"h"},
        {u"Then=1;t;h;number;more", FieldKind::Number, u"h"},
        {u"NoKind=1;t;h", FieldKind::None, u"h"},
        {u"EmptyKind=1;t;h;", FieldKind::None, u"h"},
        {u"Unknown=1;t;h;integer", FieldKind::None, u"h"},
        {u"Capital=1;t;h;Number", FieldKind::None, u"h"},
        {u"Short=1;t", FieldKind::None, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        const Catalog catalog = parsed(u"[UNITINFO]\r\n" + c.line + u"\r\n");
        EXPECT_EQ(catalog.fieldKinds, std::vector<FieldKind>{c.kind});
        EXPECT_EQ(catalog.fieldHelp, TextArray{c.help});
        Catalog fromBytes;
        // The same line as code-page bytes, without a line end, must give the same kind.
        parseCatalogBytes(*encodeCodePage(u"[UNITINFO]\r\n" + c.line), fromBytes);
        EXPECT_EQ(fromBytes.fieldKinds, std::vector<FieldKind>{c.kind});
    }
    const Catalog empty = parsed(u"");
    // Empty text yields one None kind, matching the single empty element in the other arrays.
    EXPECT_EQ(empty.fieldKinds, std::vector<FieldKind>{FieldKind::None});
}

// The line comes after one weapon entry: as a header it opens [UNITINFO] and, holding a ";", becomes its
// first field; otherwise it is the second weapon.
TEST(Catalog, HeadersMatchOnlyTheExactStartOfTheLine) {
    struct Case {
        std::u16string line;
        bool header;
        std::u16string entry; // the field name, or the weapon
    };
    // A header must be the exact upper-case name at the start of the line, after at most one tab.
    // A header line that also holds a ";" is then read as a field line, so "[UNITINFO]Name=x;"
    // gives the name "[UNITINFO]Name". A non-header line becomes a weapon, namely the text before
    // its ";" with one tab removed.
    const Case cases[] = {
        {u"[UNITINFO];", true, u"[UNITINFO];"},
        {u"\t[UNITINFO];", true, u"[UNITINFO];"},
        {u"[UNITINFO]Name=x;", true, u"[UNITINFO]Name"},
        {u"[UNITINFO]]x;", true, u"[UNITINFO]]x;"},
        {u"[unitinfo];", false, u"[unitinfo]"},
        {u"[UnitInfo];", false, u"[UnitInfo]"},
        {u" [UNITINFO];", false, u" [UNITINFO]"},
        {u"\t\t[UNITINFO];", false, u"\t[UNITINFO]"},
        {u"[UNITINFO;", false, u"[UNITINFO"},
        {u"[UNITINFOS];", false, u"[UNITINFOS]"},
        {u"x[UNITINFO];", false, u"x[UNITINFO]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        const Catalog catalog = parsed(u"[WEAPONS]\r\nfirst;\r\n" + c.line + u"\r\n");
        if (c.header) {
            EXPECT_EQ(catalog.fieldNames, TextArray{c.entry});
            EXPECT_EQ(catalog.weaponList, TextArray{u"first"});
        } else {
            EXPECT_EQ(catalog.fieldNames, kOneEmpty);
            EXPECT_EQ(catalog.weaponList, (TextArray{u"first", c.entry}));
        }
    }
}

TEST(Catalog, ListHeaderLineWithASemicolonIsTheFirstEntry) {
    // "[EXPLODEAS]; first" opens the section and gives "[EXPLODEAS]" as its first entry.
    // [SELFDESTRUCTAS], with no lines of its own, keeps one empty element.
    const Catalog catalog = parsed(u"[EXPLODEAS]; first\r\nsecond;\r\n[SELFDESTRUCTAS]\r\n[WEAPONS]x;\r\n");
    EXPECT_EQ(catalog.explodeList, (TextArray{u"[EXPLODEAS]", u"second"}));
    EXPECT_EQ(catalog.selfDestructList, kOneEmpty);
    EXPECT_EQ(catalog.weaponList, TextArray{u"[WEAPONS]x"});
}

TEST(Catalog, RepeatedSectionOverwritesFromTheStartAndKeepsTheRest) {
    // A repeated section writes again from index 0 and keeps the entries beyond what it rewrites.
    // Here the third [WEAPONS] writes B2 and B3 over B1 and b, and c stays. The empty repeat of
    // [EXPLODEAS] leaves x alone.
    const Catalog catalog = parsed(u"[WEAPONS]\na;\nb;\nc;\n"
                                   u"[UNITINFO]\nA=1;ta;ha\nB=2;tb;hb\nC=3;tc;hc\n"
                                   u"[EXPLODEAS]\nx;\n"
                                   u"[WEAPONS]\nB1;\n"
                                   u"[UNITINFO]\nZ=9;tz;hz\n"
                                   u"[EXPLODEAS]\n"
                                   u"[WEAPONS]\nB2;\nB3;\n");
    EXPECT_EQ(catalog.weaponList, (TextArray{u"B2", u"B3", u"c"}));
    EXPECT_EQ(catalog.explodeList, TextArray{u"x"});
    EXPECT_EQ(catalog.fieldNames, (TextArray{u"Z", u"B", u"C"}));
    EXPECT_EQ(catalog.fieldDefaults, (TextArray{u"9", u"2", u"3"}));
    EXPECT_EQ(catalog.fieldTips, (TextArray{u"tz", u"tb", u"tc"}));
    EXPECT_EQ(catalog.fieldHelp, (TextArray{u"hz", u"hb", u"hc"}));

    Catalog loaded = catalog;
    loaded.loaded = true;
    // "A" was overwritten by "Z", while "z" finds index 0 in any letter case.
    EXPECT_EQ(findField(loaded, u"A"), -1) << "a name written over is found no more";
    EXPECT_EQ(findField(loaded, u"z"), 0);
    EXPECT_EQ(findField(loaded, u"C"), 2);
}

TEST(Catalog, BytesAreDecodedAndLinesEndEitherWay) {
    Catalog catalog;
    // Bytes go through the code page, as the expectations show for 0xE9 and 0x80. A lone "\r", a
    // lone "\n" and "\r\n" each end a line.
    parseCatalogBytes("[UNITINFO]\nCaf\xE9=1;\x80 tip;\rSecond=2;t\r\n[WEAPONS]\rw;", catalog);
    EXPECT_EQ(catalog.fieldNames, (TextArray{u"Caf\u00E9", u"Second"}));
    EXPECT_EQ(catalog.fieldTips, (TextArray{u"\u20AC tip", u"t"}));
    EXPECT_EQ(catalog.weaponList, TextArray{u"w"});
}

TEST(Catalog, ResetKeepsOneEmptyElementAndTheLoadedFlag) {
    Catalog catalog = parsed(u"[UNITINFO]\nA=1;t;h\nB=2;t;h\n[WEAPONS]\nw;\n");
    catalog.loaded = true;
    // resetArrays clears the contents but not the flag, so lookups still work and the empty name
    // is found at index 0.
    catalog.resetArrays();
    for (const TextArray* array :
         {&catalog.fieldNames, &catalog.fieldDefaults, &catalog.fieldTips, &catalog.fieldHelp,
          &catalog.weaponList, &catalog.explodeList, &catalog.selfDestructList}) {
        EXPECT_EQ(*array, kOneEmpty);
    }
    EXPECT_TRUE(catalog.loaded);
    EXPECT_EQ(findField(catalog, u"A"), -1);
    EXPECT_EQ(findField(catalog, u""), 0) << "the empty element is found like any other entry";
}

TEST(Catalog, LookupFindsTheExactSpellingFirstThenAnyLetterCaseAndOtherwiseLeavesTheIndexAlone) {
    Catalog catalog = parsed(u"[UNITINFO]\n"
                             u"maxdamage=1;folded first;\n"
                             u"MaxDamage=2;exact;\n"
                             u"Name=a;first name;\n"
                             u"NAME=b;upper name;\n"
                             u"Armor=1;armour;\n"
                             u"Name=c;second name;\n"
                             u"Caf\u00C9=1;cafe;\n"
                             u"\u0160\u0152\u017D\u0178=1;caron;\n"
                             u"Stra\u00DFe=1;street;\n");
    catalog.loaded = true;
    struct Case {
        std::u16string name;
        std::int32_t index; // 42: not found
        std::u16string tip;
    };
    // The exact spelling wins first, and otherwise the first entry that matches in any letter
    // case. "MaxDamage" finds 1 exactly and "MAXDAMAGE" folds to index 0. "NAME" finds 3 exactly
    // although folding would give 2. Sharp s is not expanded, so "Strasse" misses, and nothing is
    // trimmed. A miss leaves the index at 42 and makes findField return -1.
    const Case cases[] = {
        {u"MaxDamage", 1, u"exact"},
        {u"maxdamage", 0, u"folded first"},
        {u"MAXDAMAGE", 0, u"folded first"},
        {u"Name", 2, u"first name"},
        {u"NAME", 3, u"upper name"},
        {u"name", 2, u"first name"},
        {u"nAmE", 2, u"first name"},
        {u"ARMOR", 4, u"armour"},
        {u"caf\u00E9", 6, u"cafe"},
        {u"CAF\u00C9", 6, u"cafe"},
        {u"\u0161\u0153\u017E\u00FF", 7, u"caron"},
        {u"STRA\u00DFE", 8, u"street"},
        {u"caf\u00C8", 42, u""},
        {u"Strasse", 42, u""},
        {u"Name ", 42, u""},
        {u"\tName", 42, u""},
        {u"//Name", 42, u""},
        {u"Arm", 42, u""},
        {u"", 42, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name));
        std::int32_t index = 42;
        EXPECT_EQ(lookupField(catalog, c.name, index), c.tip);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(findField(catalog, c.name), c.index == 42 ? -1 : c.index);
    }
    const Catalog copy = catalog;
    // A copy of a loaded catalog must answer lookups the same way.
    EXPECT_EQ(findField(copy, u"name"), 2) << "a copy finds as the original does";
}

TEST(Catalog, LookupOverManyEntriesFindsEachByItsOwnName) {
    std::u16string text = u"[UNITINFO]\n";
    // All 5000 names are searched for in upper case, so every hit goes through the letter-case
    // match; "Field5000" is one past the last entry.
    constexpr int kEntries = 5000;
    for (int i = 0; i < kEntries; ++i) {
        const std::string name = "Field" + std::to_string(i);
        text += std::u16string(name.begin(), name.end()) + u"=0;;\n";
    }
    Catalog catalog = parsed(text);
    catalog.loaded = true;
    for (int i = 0; i < kEntries; ++i) {
        const std::string upper = "FIELD" + std::to_string(i);
        EXPECT_EQ(findField(catalog, std::u16string(upper.begin(), upper.end())), i);
    }
    EXPECT_EQ(findField(catalog, u"Field5000"), -1);
}

TEST(Catalog, LookupMatchesTheEmptyElementOfAnEmptySection) {
    // A header with no lines still leaves one empty name, which "" matches at index 0.
    Catalog catalog = parsed(u"[UNITINFO]\n");
    catalog.loaded = true;
    std::int32_t index = 42;
    EXPECT_EQ(lookupField(catalog, u"", index), u"");
    EXPECT_EQ(index, 0);
}

TEST(Catalog, LookupFindsNothingUntilTheCatalogIsLoaded) {
    // loaded is still false here, so the tip comes back empty and the index keeps 7.
    Catalog catalog = parsed(u"[UNITINFO]\nName=a;tip;\n");
    std::int32_t index = 7;
    EXPECT_EQ(lookupField(catalog, u"Name", index), u"");
    EXPECT_EQ(index, 7);
    EXPECT_EQ(findField(catalog, u"Name"), -1);

    Catalog neverRead;
    EXPECT_EQ(lookupField(neverRead, u"", index), u"");
    EXPECT_EQ(index, 7);
}

#if defined(__SANITIZE_ADDRESS__)
// Gates the memory test, which cannot cap the address space under the sanitizer.
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// The address space this process has mapped, in bytes.
rlim_t mappedBytes() {
    // The first number in statm is the process's total size in pages, and multiplying by the page
    // size gives bytes.
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * rlim_t(sysconf(_SC_PAGESIZE));
}

// A catalog of 24 MB that keeps next to nothing, read in a child process whose address space may grow by
// 256 MB only: the reading must need about what it keeps, not room for every ";" of the file.
TEST(CatalogMemory, ALineOfSemicolonsIsReadWithinAFewTimesWhatItKeeps) {
    if (kAddressSanitizer)
        GTEST_SKIP() << "the sanitizer's shadow memory leaves no address-space limit to set";
    // 24 MiB of ";" characters on a single line, between one ordinary field and one weapon.
    constexpr std::size_t kSemicolons = 24u << 20;
    // The line of semicolons is a field too long to split, so all its columns are empty.
    const std::string bytes =
        "[UNITINFO]\r\nName=1;tip;help\r\n" + std::string(kSemicolons, ';') + "\r\n[WEAPONS]\r\nGUN;\r\n";
    // Flushing before the fork leaves no buffered output in the child that could be written out a
    // second time.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        // Only the soft limit is lowered, to what is already mapped plus 256 MiB, so the parse can
        // grow by that much and no more.
        limit.rlim_cur = mappedBytes() + (rlim_t(256) << 20);
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(10);
        Catalog catalog;
        try {
            // An allocation that fails under the limit gives exit code 11 instead of killing the
            // child with an uncaught exception.
            parseCatalogBytes(bytes, catalog);
        } catch (const std::bad_alloc&) {
            _exit(11);
        }
        // The huge line adds a second field with empty name and tip, and the weapon after it must
        // still be read.
        const bool kept = catalog.fieldNames == (TextArray{u"Name", u""}) &&
                          catalog.fieldTips == (TextArray{u"tip", u""}) &&
                          catalog.weaponList == TextArray{u"GUN"};
        _exit(kept ? 0 : 12);
    }
    ASSERT_GT(child, 0) << "fork failed";
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // If the child did not exit normally, a signal ended it, for example a crash.
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no limit set, 11: out of memory, 12: not what the file holds";
}

} // namespace
} // namespace nirb::core
