#include "core/weapon_rewrite.h"

#include "core/whole_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace nirb::core {
namespace {

using Edits = std::vector<WeaponRowEdit>;

std::string fixtureBytes(const std::string& name) {
    const FileBytes file = readWholeFile(std::string(NIRB_TEST_DATA_DIR) + "/" + name);
    EXPECT_FALSE(file.error) << name << ": " << file.error.message();
    return file.bytes;
}

// text with its one occurrence of from replaced by to.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from << " stands once";
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

std::string rewritten(const std::string& source, const Edits& rows) {
    const std::optional<WrittenUnit> written = rewriteWeaponRows(source, readWeaponFile(source), rows);
    if (!written || !std::holds_alternative<std::string>(*written)) {
        ADD_FAILURE() << "no text written";
        return {};
    }
    return std::get<std::string>(*written);
}

// The index in rows of the kept row that stands on line.
std::size_t rowOnLine(const WeaponFile& file, const Edits& rows, std::size_t line) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].sourceRow && file.rows[*rows[i].sourceRow].line == line)
            return i;
    }
    ADD_FAILURE() << "no row on line " << line;
    return 0;
}

WeaponRowEdit added(std::u16string key, std::u16string value, std::size_t weapon, std::size_t section) {
    return {std::move(key), std::move(value), std::nullopt, weapon, section};
}

// Each round trip over a fixture: the edit of the rows read, and the bytes it must give.
struct RoundTrip {
    const char* name;
    const char* fixture;
    std::function<void(const WeaponFile&, Edits&)> edit;
    std::function<std::string(const std::string&)> expected;
};

const RoundTrip kRoundTrips[] = {
    {"unchanged, CR LF", "lasers-crlf.tdf", [](const WeaponFile&, Edits&) {},
     [](const std::string& source) { return source; }},
    {"unchanged, LF", "CANNONS-LF.TDF", [](const WeaponFile&, Edits&) {},
     [](const std::string& source) { return source; }},
    {"a value between blanks", "lasers-crlf.tdf",
     [](const WeaponFile& file, Edits& rows) { rows[rowOnLine(file, rows, 35)].value = u"500"; },
     [](const std::string& source) { return replaced(source, "\trange = 460;", "\trange = 500;"); }},
    {"a value before a note", "lasers-crlf.tdf",
     [](const WeaponFile& file, Edits& rows) { rows[rowOnLine(file, rows, 11)].value = u"1.25"; },
     [](const std::string& source) {
         return replaced(source, "reloadtime=.85; //was 1.0", "reloadtime=1.25; //was 1.0");
     }},
    {"a [DAMAGE] entry with a note", "CANNONS-LF.TDF",
     [](const WeaponFile& file, Edits& rows) { rows[rowOnLine(file, rows, 18)].value = u"80"; },
     [](const std::string& source) { return replaced(source, "lightbot=120;", "lightbot=80;"); }},
    {"a key added to the weapon's own rows", "lasers-crlf.tdf",
     [](const WeaponFile&, Edits& rows) { rows.push_back(added(u"burst", u"3", 1, 0)); },
     [](const std::string& source) {
         return replaced(source, "\tsoundhit=lasrhit2;\r\n", "\tsoundhit=lasrhit2;\r\n\tburst=3;\r\n");
     }},
    {"a key added to [DAMAGE]", "lasers-crlf.tdf",
     [](const WeaponFile&, Edits& rows) { rows.insert(rows.begin(), added(u"heavytank", u"2", 0, 1)); },
     [](const std::string& source) {
         return replaced(source, "\t\tsub_scout=6;\r\n", "\t\tsub_scout=6;\r\n\t\theavytank=2;\r\n");
     }},
    {"a key added to the last weapon of a file without a last line end", "CANNONS-LF.TDF",
     [](const WeaponFile&, Edits& rows) { rows.push_back(added(u"heavytank", u"700", 1, 1)); },
     [](const std::string& source) {
         return replaced(source, "default=600;\n", "default=600;\n        heavytank=700;\n");
     }},
    {"a key added between two rows of its section stays between them", "CANNONS-LF.TDF",
     [](const WeaponFile& file, Edits& rows) {
         rows.insert(rows.begin() + long(rowOnLine(file, rows, 9)) + 1, added(u"burst", u"2", 0, 0));
     },
     [](const std::string& source) {
         return replaced(source, "    weaponvelocity=260;\n", "    weaponvelocity=260;\n    burst=2;\n");
     }},
    {"a key removed", "lasers-crlf.tdf",
     [](const WeaponFile& file, Edits& rows) { rows.erase(rows.begin() + long(rowOnLine(file, rows, 11))); },
     [](const std::string& source) { return replaced(source, "\treloadtime=.85; //was 1.0\r\n", ""); }},
    {"a commented-out key removed", "lasers-crlf.tdf",
     [](const WeaponFile& file, Edits& rows) { rows.erase(rows.begin() + long(rowOnLine(file, rows, 17))); },
     [](const std::string& source) { return replaced(source, "\t//soundhit=lasrhit1;\r\n", ""); }},
    {"every [DAMAGE] entry replaced by a new one", "CANNONS-LF.TDF",
     [](const WeaponFile& file, Edits& rows) {
         rows.erase(rows.begin() + long(rowOnLine(file, rows, 18)));
         rows.erase(rows.begin() + long(rowOnLine(file, rows, 17)));
         rows.push_back(added(u"default", u"90", 0, 1));
     },
     [](const std::string& source) {
         return replaced(source,
                         "        default=95;\n        lightbot=120;   // cannons are good against bots\n",
                         "        default=90;\n");
     }},
};

TEST(WeaponRewrite, RoundTripsGiveTheExpectedBytesAndNothingElse) {
    for (const RoundTrip& trip : kRoundTrips) {
        SCOPED_TRACE(trip.name);
        const std::string source = fixtureBytes(trip.fixture);
        const WeaponFile file = readWeaponFile(source);
        Edits rows = weaponRowEdits(file);
        trip.edit(file, rows);
        const std::string written = rewritten(source, rows);
        EXPECT_EQ(written, trip.expected(source));
        // What was written reads back as the rows asked for.
        const WeaponFile back = readWeaponFile(written);
        EXPECT_FALSE(back.stop);
        std::vector<std::u16string> asked, read;
        for (const WeaponRowEdit& row : rows)
            asked.push_back(row.key + u"=" + row.value);
        for (const WeaponRowEdit& row : weaponRowEdits(back))
            read.push_back(row.key + u"=" + row.value);
        std::sort(asked.begin(), asked.end());
        std::sort(read.begin(), read.end());
        EXPECT_EQ(read, asked);
    }
}

TEST(WeaponRewrite, AKeyAddedToAWeaponWithoutRowsGoesInsideItsBraces) {
    const std::string source = "[A]\r\n{\r\n}\r\n[B]\r\n{\r\nx=1;\r\n}";
    Edits rows = weaponRowEdits(readWeaponFile(source));
    rows.push_back(added(u"range", u"100", 0, 0));
    rows.push_back(added(u"reloadtime", u"2", 0, 0));
    EXPECT_EQ(rewritten(source, rows),
              "[A]\r\n{\r\n\trange=100;\r\n\treloadtime=2;\r\n}\r\n[B]\r\n{\r\nx=1;\r\n}");
}

TEST(WeaponRewrite, RowsThatDoNotFitTheFileAreRefused) {
    const std::string source = fixtureBytes("lasers-crlf.tdf");
    const WeaponFile file = readWeaponFile(source);
    const Edits read = weaponRowEdits(file);
    const std::vector<std::function<void(Edits&)>> misfits = {
        [](Edits& rows) { std::swap(rows[0], rows[1]); },
        [](Edits& rows) { rows[0].key = u"id"; },
        [](Edits& rows) { rows[0].sourceRow = 99; },
        [](Edits& rows) { rows.push_back(added(u"x", u"1", 2, 0)); },
        [](Edits& rows) { rows.push_back(added(u"x", u"1", 0, 2)); },
    };
    for (std::size_t k = 0; k < misfits.size(); ++k) {
        SCOPED_TRACE(k);
        Edits rows = read;
        misfits[k](rows);
        EXPECT_FALSE(rewriteWeaponRows(source, file, rows));
    }

    // A weapon written on one line has no line inside it for an added key.
    const std::string oneLine = "[A] { x=1; }\n[B]\n{ }\n";
    const WeaponFile oneLineFile = readWeaponFile(oneLine);
    for (const std::size_t weapon : {0, 1}) {
        Edits rows = weaponRowEdits(oneLineFile);
        rows.push_back(added(u"y", u"2", weapon, 0));
        EXPECT_FALSE(rewriteWeaponRows(oneLine, oneLineFile, rows)) << weapon;
    }

    // A value that would end itself is named by its index among the rows.
    Edits rows = read;
    rows[3].value = u"1;2";
    rows.push_back(added(u"a=b", u"1", 1, 0));
    std::optional<WrittenUnit> written = rewriteWeaponRows(source, file, rows);
    ASSERT_TRUE(written && std::holds_alternative<UnwritableField>(*written));
    EXPECT_EQ(std::get<UnwritableField>(*written).row, 3u);
    rows[3].value = u"12";
    written = rewriteWeaponRows(source, file, rows);
    ASSERT_TRUE(written && std::holds_alternative<UnwritableField>(*written));
    EXPECT_EQ(std::get<UnwritableField>(*written).row, rows.size() - 1);
    EXPECT_TRUE(std::get<UnwritableField>(*written).inName);
}

TEST(WeaponBlocks, ADuplicatedWeaponIsItsBlockCopiedAfterItUnderTheNewName) {
    const std::string lasers = fixtureBytes("lasers-crlf.tdf");
    const std::size_t scoutBegin = lasers.find("[SCOUT_LASER]");
    const std::size_t scoutEnd = lasers.find("\t}\r\n\r\n[HEAVY") + 4;
    const std::string scout = lasers.substr(scoutBegin, scoutEnd - scoutBegin);
    WeaponBlockEdit edit = duplicateWeapon(lasers, readWeaponFile(lasers), 0, u"SCOUT_LASER2");
    ASSERT_TRUE(edit.bytes);
    EXPECT_EQ(*edit.bytes, lasers.substr(0, scoutEnd) + replaced(scout, "[SCOUT_LASER]", "[SCOUT_LASER2]") +
                               lasers.substr(scoutEnd));

    // The last weapon of a file without a last line end: the copy follows a line end of the file's own and
    // ends as the file did.
    const std::string cannons = fixtureBytes("CANNONS-LF.TDF");
    const std::string siege = cannons.substr(cannons.find("[SIEGE_SHELL]"));
    edit = duplicateWeapon(cannons, readWeaponFile(cannons), 1, u"SIEGE_SHELL_B");
    ASSERT_TRUE(edit.bytes);
    EXPECT_EQ(*edit.bytes, cannons + "\n" + replaced(siege, "[SIEGE_SHELL]", "[SIEGE_SHELL_B]"));
    const WeaponFile back = readWeaponFile(*edit.bytes);
    ASSERT_EQ(back.weapons.size(), 3u);
    EXPECT_EQ(back.weapons[2].name, u"SIEGE_SHELL_B");
}

TEST(WeaponBlocks, ARemovedWeaponTakesItsBlock) {
    const std::string lasers = fixtureBytes("lasers-crlf.tdf");
    const std::size_t heavyBegin = lasers.find("[HEAVY_LASER]");
    WeaponBlockEdit edit = removeWeapon(lasers, readWeaponFile(lasers), 1);
    ASSERT_TRUE(edit.bytes);
    EXPECT_EQ(*edit.bytes, lasers.substr(0, heavyBegin));
    edit = removeWeapon(lasers, readWeaponFile(lasers), 0);
    ASSERT_TRUE(edit.bytes);
    EXPECT_EQ(*edit.bytes,
              lasers.substr(0, lasers.find("[SCOUT")) + lasers.substr(lasers.find("\r\n[HEAVY")));

    const std::string cannons = fixtureBytes("CANNONS-LF.TDF");
    edit = removeWeapon(cannons, readWeaponFile(cannons), 0);
    ASSERT_TRUE(edit.bytes);
    EXPECT_EQ(*edit.bytes, cannons.substr(cannons.find("[SIEGE_SHELL]")));
}

TEST(WeaponBlocks, ARenamedWeaponChangesOnlyItsName) {
    const std::string cannons = fixtureBytes("CANNONS-LF.TDF");
    WeaponBlockEdit edit = renameWeapon(cannons, readWeaponFile(cannons), 1, u"HEAVY_SHELL");
    ASSERT_TRUE(edit.bytes);
    EXPECT_EQ(*edit.bytes, replaced(cannons, "[SIEGE_SHELL]", "[HEAVY_SHELL]"));
    const std::string spaced = "[ A ] // first\n{\n}\n";
    edit = renameWeapon(spaced, readWeaponFile(spaced), 0, u"B");
    ASSERT_TRUE(edit.bytes);
    EXPECT_EQ(*edit.bytes, "[ B ] // first\n{\n}\n");
    edit = renameWeapon(spaced, readWeaponFile(spaced), 0, u"B;");
    EXPECT_FALSE(edit.bytes);
    EXPECT_EQ(edit.refusal, WeaponBlockRefusal::NameUnwritable);
}

TEST(WeaponBlocks, BlocksThatCannotBeCutCleanlyAreRefused) {
    struct Case {
        const char* source;
        std::size_t weapon;
        std::u16string newName;
        WeaponBlockRefusal refusal;
    };
    const Case cases[] = {
        {"[A]\n{\nx=1;\n}\n", 1, u"B", WeaponBlockRefusal::NoSuchWeapon},
        {"[A]\n{\nx=1;\n", 0, u"B", WeaponBlockRefusal::NotWhole},
        {"[A]\n{\nx=1;\n} [B]\n{\n}\n", 0, u"C", WeaponBlockRefusal::NotWhole},
        {"[A]\n{\nx=1;\n}\n", 0, u"", WeaponBlockRefusal::NameUnwritable},
        {"[A]\n{\nx=1;\n}\n", 0, u"B]", WeaponBlockRefusal::NameUnwritable},
        {"[A]\n{\nx=1;\n}\n", 0, u" B", WeaponBlockRefusal::NameUnwritable},
        {"[A]\n{\nx=1;\n}\n", 0, u"B\u4E00", WeaponBlockRefusal::NameUnwritable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const WeaponBlockEdit edit = duplicateWeapon(c.source, readWeaponFile(c.source), c.weapon, c.newName);
        EXPECT_FALSE(edit.bytes);
        EXPECT_EQ(edit.refusal, c.refusal);
    }
}

} // namespace
} // namespace nirb::core
