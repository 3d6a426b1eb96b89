// A mod's own rules: its nirb-check.cfg, its ignore comments, a baseline of its old problems, and the
// engine's tags.
#include "check/check_fixture.h"

namespace nirb::shell {
namespace {

using namespace checktest;

TEST_F(CheckCommand, TheModsConfigSetsLevelsKnownFieldsAndSkippedPaths) {
    writeFile("mod/nirb-check.cfg", "# ours\n"
                                    "[rules]\n"
                                    "set-twice = off\n"
                                    "undefined-weapon = error\n"
                                    "[fields]\n"
                                    "SortBias = number\n"
                                    "[skip]\n"
                                    "units/nested/\n");
    writeFile("mod/units/sorted.fbi", "[UNITINFO]\n{\nName=x;\nsortbias=high;\n}\n");
    // Found from a path inside the mod.
    const Result result = check({"--check", "--notes", "--catalog", "catalog.cfg", "mod/units"});
    EXPECT_EQ(result.out,
              "mod/units/armtank.fbi:6:10: error: Weapon 'HEAVY_LASR' is not defined in this mod's weapons "
              "[undefined-weapon]\n"
              "mod/units/sorted.fbi:4:10: warning: 'sortbias' expects a number, not 'high' [wrong-kind]\n"
              "3 files, 2 problems, 0 notes\n");
    EXPECT_EQ(result.status, 1);

    // The same file named with --config, from a path outside the mod.
    fs::copy("mod/units/armtank.fbi", "armtank.fbi");
    const Result named =
        check({"--check", "--config", "mod/nirb-check.cfg", "--catalog", "catalog.cfg", "armtank.fbi"});
    EXPECT_EQ(named.out.find("set-twice"), std::string::npos) << named.out;
}

TEST_F(CheckCommand, AMalformedConfigIsAnErrorNamingItsLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : std::vector<Case>{
             {"[rules]\nset-twice = loud\n", ":2:13: error: unknown level 'loud' of 'set-twice'"},
             {"[rules]\nno-such-rule = off\n", ":2:1: error: unknown rule 'no-such-rule'"},
             {"[fields]\nsortbias\n", ":2:1: error: expected name = value"},
             {"[fields]\nsortbias = colour\n", ":2:12: error: unknown kind 'colour' of 'sortbias'"},
             {"set-twice = off\n", ":1:1: error: a line before any section"},
             {"\n[colours]\n", ":2:1: error: unknown section '[colours]'"}}) {
        writeFile("mod/nirb-check.cfg", c.text);
        const Result result = check({"--check", "--catalog", "catalog.cfg", "mod/units"});
        EXPECT_EQ(result.status, 2) << c.text;
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(std::string("nirb-check.cfg") + c.error), std::string::npos) << result.err;
    }
}

TEST_F(CheckCommand, IgnoreCommentsSilenceTheirLineAndStaleOnesAreNotes) {
    writeFile("mod/units/quiet.fbi", "[UNITINFO]\n{\n"
                                     "Name=x;\n"
                                     "// nirb: ignore set-twice\n"
                                     "Name=y;\n"
                                     "BuildTime=soon; // nirb: ignore wrong-kind, unknown-field\n"
                                     "CanMove=1; // nirb: ignore set-twice\n"
                                     "CanMove=1;\n"
                                     "Weapon1=ARM_LASER; // nirb: ignore no-such-rule\n"
                                     "}\n");
    const Result result = check({"--check", "--notes", "--catalog", "catalog.cfg", "mod/units/quiet.fbi"});
    EXPECT_EQ(
        result.out,
        "mod/units/quiet.fbi:9:20: note: '// nirb: ignore no-such-rule' silences nothing; there is no rule "
        "'no-such-rule' [unused-ignore]\n"
        "1 file, 0 problems, 1 note\n");
    EXPECT_EQ(result.status, 0);
}

TEST_F(CheckCommand, ABaselineHidesOldProblemsEvenWhenLinesMove) {
    const Result written =
        check({"--check", "--catalog", "catalog.cfg", "--write-baseline", "baseline.json", "mod/units"});
    EXPECT_EQ(written.status, 0);
    EXPECT_NE(readFile("baseline.json").find("\"rule\": \"set-twice\""), std::string::npos);

    // A line added above the old problems (and their note), which brings two new problems.
    std::string unit = readFile("mod/units/armtank.fbi");
    unit.insert(unit.find("\tUnitName"), "\tCanMove=2;\r\n");
    writeFile("mod/units/armtank.fbi", unit);
    const Result result =
        check({"--check", "--catalog", "catalog.cfg", "--baseline", "baseline.json", "mod/units"});
    EXPECT_EQ(result.out,
              "mod/units/armtank.fbi:3:10: warning: 'CanMove' is a switch (0 or 1), not '2' [wrong-kind]\n"
              "mod/units/armtank.fbi:10:2: warning: 'CanMove' is set twice in [UNITINFO] (lines 3 and 10) "
              "[set-twice]\n"
              "3 files, 2 problems, 0 notes, 4 in the baseline\n");
    EXPECT_EQ(result.status, 1);

    writeFile("bad.json", "[1, 2]");
    EXPECT_EQ(check({"--check", "--catalog", "catalog.cfg", "--baseline", "bad.json", "mod/units"}).status,
              2);
}

TEST_F(CheckCommand, EngineTagsAreNotesAndTheirValuesAreChecked) {
    writeFile("mod/units/engine.fbi", "[UNITINFO]\n{\n"
                                      "Name=x;\n"
                                      "airStrafe=1;\n"
                                      "turnRate=fast;\n"
                                      "}\n");
    const Result result = check({"--check", "--notes", "--catalog", "catalog.cfg", "mod/units/engine.fbi"});
    EXPECT_EQ(
        result.out,
        "mod/units/engine.fbi:4:1: note: 'airStrafe' is not in the field catalog; the engine reads it as its "
        "bool tag 'airStrafe' [engine-tag]\n"
        "mod/units/engine.fbi:5:1: note: 'turnRate' is not in the field catalog; the engine reads it as its "
        "float tag 'turnRate' [engine-tag]\n"
        "mod/units/engine.fbi:5:10: warning: 'turnRate' is a float tag of the engine, not 'fast' "
        "[wrong-kind]\n"
        "1 file, 1 problem, 2 notes\n");
}

} // namespace
} // namespace nirb::shell
