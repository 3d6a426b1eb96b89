#include "check/check_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace nirb::shell {
namespace {

namespace fs = std::filesystem;

using namespace checktest;

TEST_F(CheckCommand, PrintsEachProblemAsCompilersDoThenASummary) {
    const Result result = check({"--check", "--catalog", "catalog.cfg", "mod/units"});
    EXPECT_EQ(result.out, std::string(kModProblems) + "5 files, 3 problems, 1 note\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 1);
}

TEST_F(CheckCommand, PrintsNotesWhenAsked) {
    const Result result = check({"--check", "--notes", "--catalog=catalog.cfg", "mod/units/armtank.fbi"});
    EXPECT_EQ(result.out,
              "mod/units/armtank.fbi:6:10: warning: Weapon 'HEAVY_LASR' is not defined in this mod's weapons "
              "[undefined-weapon]\n"
              "mod/units/armtank.fbi:7:2: note: 'sortbias' is not in the field catalog [not-in-catalog]\n"
              "mod/units/armtank.fbi:8:2: warning: 'BuildTime' is set twice in [UNITINFO] (lines 5 and 8) "
              "[set-twice]\n"
              "1 file, 2 problems, 1 note\n");
    EXPECT_EQ(result.status, 1);
}

TEST_F(CheckCommand, ExitsWithZeroWhenNothingIsWrong) {
    const Result result = check({"--check", "--catalog", "catalog.cfg", "mod/units/ARMLAB.FBI"});
    EXPECT_EQ(result.out, "1 file, 0 problems, 0 notes\n");
    EXPECT_EQ(result.status, 0);
}

TEST_F(CheckCommand, NamesWhatItCannotReadAndExitsWithTwo) {
    ASSERT_EQ(mkfifo("mod/units/pipe.fbi", 0600), 0);
    const Result result = check({"--check", "--catalog", "catalog.cfg", "missing.fbi", "mod/units"});
    EXPECT_EQ(result.err,
              "nirb: cannot read 'missing.fbi': No such file or directory\n"
              "nirb: cannot read 'mod/units/pipe.fbi': It is a named pipe, not a regular file.\n");
    EXPECT_EQ(result.out, std::string(kModProblems) + "5 files, 3 problems, 1 note\n")
        << "what can be read is checked all the same";
    EXPECT_EQ(result.status, 2);
}

TEST_F(CheckCommand, FindsTheCatalogInTheWorkingFolderThenWhereItIsInstalled) {
    fs::create_directories("installed");
    fs::copy_file("catalog.cfg", "installed/nirb.cfg");
    Result result = check({"--check", "mod/units/ARMLAB.FBI"}, {(m_work / "nowhere").string(), "installed"});
    EXPECT_EQ(result.status, 0) << result.err;

    // The working folder's own catalog comes first: this one knows no field at all.
    std::ofstream("nirb.cfg") << "[UNITINFO]\r\nOther=1;t;h\r\n";
    result = check({"--check", "mod/units/ARMLAB.FBI"}, {"installed"});
    EXPECT_EQ(result.out, "1 file, 0 problems, 4 notes\n");

    result = check({"--check", "--catalog", "gone.cfg", "mod/units"});
    EXPECT_EQ(result.err, "nirb: cannot read 'gone.cfg': No such file or directory\n");
    EXPECT_EQ(result.status, 2);
}

TEST_F(CheckCommand, ChecksTheWeaponFilesOfTheModsOfItsUnitsAndWeaponFilesNamed) {
    // After the mod's clean lasers: a file of problems, with an upper-case extension, in the mod's weapons.
    std::ofstream("mod/Weapons/ZAP.TDF") << "[GUN]\r\n{\r\n\tID=7;\r\n\trnage=300;\r\n\treloadtime=fast;\r\n"
                                            "\tID=8;\r\n}\r\n[heavy_laser]\r\n{\r\n\t[DAMAGE]\r\n\t{\r\n"
                                            "\t\tdefault=5;\r\n\t}\r\n}\r\n";
    const std::vector<std::string> installed{NIRB_SHIPPED_DATA_DIR};
    Result result = check({"--check", "--catalog", "catalog.cfg", "mod/units"}, installed);
    EXPECT_EQ(
        result.out,
        std::string(kModProblems) +
            "mod/Weapons/ZAP.TDF:4:2: warning: Unknown key 'rnage'; did you mean 'range'? [unknown-field]\n"
            "mod/Weapons/ZAP.TDF:5:13: warning: 'reloadtime' expects a number, not 'fast' [wrong-kind]\n"
            "mod/Weapons/ZAP.TDF:6:2: warning: 'ID' is set twice in [GUN] (lines 3 and 6) [set-twice]\n"
            "mod/Weapons/ZAP.TDF:8:2: error: Weapon 'heavy_laser' is defined twice: here and at "
            "mod/Weapons/LASERS.TDF:2 [duplicate-weapon]\n"
            "6 files, 7 problems, 2 notes\n");
    EXPECT_EQ(result.status, 1);

    // A weapon file named on its own is checked alone; a unit file named on its own brings no weapons.
    result =
        check({"--check", "--catalog", "catalog.cfg", "mod/Weapons/extra/blasts.Tdf", "mod/units/ARMLAB.FBI"},
              installed);
    EXPECT_EQ(result.out, "2 files, 0 problems, 0 notes\n");
    EXPECT_EQ(result.status, 0);
}

TEST_F(CheckCommand, RefusesAWrongCommandLine) {
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--check"}, {"--check", "--catalog"}, {"--check", "--fast", "x"}}) {
        const Result result = check(arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_FALSE(result.err.empty());
        EXPECT_EQ(result.out, "");
    }
}

TEST(CheckCommandArguments, AreTheCheckOnlyBeforeADoubleDash) {
    const char* withCheck[] = {"nirb", "--notes", "--check", "x"};
    const char* fileCalledCheck[] = {"nirb", "--", "--check"};
    const char* plain[] = {"nirb", "unit.fbi"};
    EXPECT_TRUE(isCheckCommand(4, const_cast<char**>(withCheck)));
    EXPECT_FALSE(isCheckCommand(3, const_cast<char**>(fileCalledCheck)));
    EXPECT_FALSE(isCheckCommand(2, const_cast<char**>(plain)));
}

TEST(CheckCommandSummary, WritesThousandsWithSeparators) {
    EXPECT_EQ(withThousands(0), "0");
    EXPECT_EQ(withThousands(999), "999");
    EXPECT_EQ(withThousands(1000), "1,000");
    EXPECT_EQ(withThousands(1485), "1,485");
    EXPECT_EQ(withThousands(1234567), "1,234,567");
}

// The real program on a build server: no display of any kind, and no platform named.
TEST_F(CheckCommand, RunsInTheProgramWithoutADisplay) {
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '") +
                                NIRB_PROGRAM + "' --check --catalog catalog.cfg mod/units >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(readFile("out.txt"), std::string(kModProblems) + "5 files, 3 problems, 1 note\n");
    EXPECT_EQ(readFile("err.txt"), "");
}

} // namespace
} // namespace nirb::shell
