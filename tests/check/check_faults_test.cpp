// What the check must never do: print a unit file's control bytes to the terminal, pass without having
// checked anything, read what the window would refuse, or call a mod's weapons undefined because one
// weapon file could not be read.
#include "check/check_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace nirb::shell {
namespace {

using namespace checktest;

TEST_F(CheckCommand, EscapesEveryCharacterThatIsNotPrintable) {
    // A field name with the escape that clears a terminal, a bell and a C1 control (byte 0x81, which the
    // code page leaves as U+0081, written to UTF-8 as C2 81).
    writeFile("mod/units/evil.fbi", "[UNITINFO]\n{\nBuild\x1b[2JTime\x07\x81=1;\n}\n");
    for (const char* format : {"--format=text", "--format=github"}) {
        const Result result =
            check({"--check", "--notes", format, "--catalog", "catalog.cfg", "mod/units/evil.fbi"});
        SCOPED_TRACE(format);
        EXPECT_NE(result.out.find("Build\\x1b[2JTime\\x07\\x81"), std::string::npos) << result.out;
        for (const char c : result.out)
            EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
        EXPECT_EQ(result.out.find("\xc2\x81"), std::string::npos);
    }
    const Result json = check({"--check", "--format=json", "--catalog", "catalog.cfg", "mod/units/evil.fbi"});
    EXPECT_EQ(json.out.find('\x1b'), std::string::npos);
    EXPECT_NE(json.out.find("\\u001b[2JTime"), std::string::npos) << json.out;
}

TEST_F(CheckCommand, ExitsWithTwoWhenThereWasNothingToCheckAgainstOrNothingToCheck) {
    struct Case {
        std::vector<std::string> arguments;
        const char* says;
    };
    writeFile("empty-catalog.cfg", "just a line of text\n");
    fs::create_directories("no-units/docs");
    writeFile("no-units/docs/readme.txt", "x");
    for (const Case& c : std::vector<Case>{
             {{"--check", "--catalog", "empty-catalog.cfg", "mod/units"}, "holds no field entry"},
             {{"--check", "--catalog", "catalog.cfg", "no-units"}, "It holds no unit file (*.fbi) to check."},
         }) {
        const Result result = check(c.arguments);
        EXPECT_EQ(result.status, 2) << c.says;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    }
}

TEST_F(CheckCommand, RefusesAFileAsTheWindowsOpenDoes) {
    ASSERT_EQ(mkfifo("pipe.fbi", 0600), 0);
    writeFile("picture.fbi", std::string("[UNITINFO]\n{\nName=x;\n\0\0\0}\n", 24));
    { std::ofstream("huge.fbi") << "[UNITINFO]\n"; }
    fs::resize_file("huge.fbi", 32766ull * 32769 + 1); // sparse: one byte past the largest unit
    struct Case {
        const char* path;
        const char* reason;
    };
    for (const Case& c : std::vector<Case>{
             {"pipe.fbi", "It is a named pipe, not a regular file."},
             {"picture.fbi", "It is not a text file: it holds NUL bytes."},
             {"huge.fbi", "It is too large: a unit file can hold at most 1,073,709,054 bytes."}}) {
        const Result result = check({"--check", "--catalog", "catalog.cfg", c.path});
        EXPECT_EQ(result.status, 2) << c.path;
        EXPECT_EQ(result.err, std::string("nirb: cannot read '") + c.path + "': " + c.reason + "\n");
    }
    // The same below a folder.
    fs::create_directories("units");
    fs::rename("picture.fbi", "units/picture.fbi");
    const Result below = check({"--check", "--catalog", "catalog.cfg", "units"});
    EXPECT_EQ(below.status, 2);
    EXPECT_NE(below.err.find("It is not a text file"), std::string::npos) << below.err;
}

TEST_F(CheckCommand, AnUnreadableWeaponFileIsOneErrorNotEveryWeaponUndefined) {
    ASSERT_EQ(mkfifo("mod/Weapons/pipe.tdf", 0600), 0);
    const Result result = check({"--check", "--catalog", "catalog.cfg", "mod/units"});
    EXPECT_EQ(result.out.find("undefined-weapon"), std::string::npos) << result.out;
    const std::string weaponFile = (m_work / "mod/Weapons/pipe.tdf").string();
    EXPECT_NE(result.out.find(weaponFile +
                              ":1:1: error: Cannot read this weapon file (It is a named pipe, not a "
                              "regular file.): weapon names of the mod's units are not checked "
                              "[unreadable-file]\n"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(result.status, 1);
}

} // namespace
} // namespace nirb::shell
