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
              "5 files, 2 problems, 0 notes\n"); // the mod's two weapon files among them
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
              "5 files, 2 problems, 0 notes, 4 in the baseline\n");
    EXPECT_EQ(result.status, 1);

    writeFile("bad.json", "[1, 2]");
    EXPECT_EQ(check({"--check", "--catalog", "catalog.cfg", "--baseline", "bad.json", "mod/units"}).status,
              2);
}

// A baseline matches its files however the later check names them, from the working folder or from the
// baseline's own folder.
TEST_F(CheckCommand, ABaselineMatchesItsFilesHoweverTheyAreNamed) {
    ASSERT_EQ(check({"--check", "--catalog", "catalog.cfg", "--write-baseline", "baseline.json", "mod/units"})
                  .status,
              0);
    fs::create_directories("mod/ci");
    // Written from inside the mod, so that its paths are relative to the mod's folder.
    {
        const fs::path here = fs::current_path();
        fs::current_path("mod");
        ASSERT_EQ(check({"--check", "--catalog", "../catalog.cfg", "--write-baseline", "ci/../baseline.json",
                         "units"})
                      .status,
                  0);
        fs::current_path(here);
    }
    const std::string absolute = fs::absolute("mod/units").string();
    struct Case {
        const char* baseline;
        std::string folder;
    };
    const Case cases[] = {{"baseline.json", "./mod/units"},
                          {"baseline.json", absolute},
                          {"baseline.json", "mod/../mod/units/"},
                          {"mod/baseline.json", "mod/units"},
                          {"mod/baseline.json", absolute}};
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.baseline) + " " + test.folder);
        const Result result =
            check({"--check", "--catalog", "catalog.cfg", "--baseline", test.baseline, test.folder});
        EXPECT_NE(result.out.find("0 problems, 0 notes, 4 in the baseline"), std::string::npos) << result.out;
        EXPECT_EQ(result.status, 0);
    }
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

namespace nirb::shell {
namespace {

using namespace checktest;

// The mod's other folders, in the letter cases real mods write them.
class CheckReferences : public CheckCommand {
protected:
    void SetUp() override {
        CheckCommand::SetUp();
        writeFile("mod/Features/trees/Trees.TDF", "[ARMTANK_DEAD]\n{\nworld=x;\n}\n");
        writeFile("mod/gamedata/SOUND.tdf", "[TANK]\n{\nselect1=x;\n}\n");
        writeFile("mod/gamedata/moveinfo.tdf", "[CLASS0]\n{\nName=TANKSH2;\n}\n");
        writeFile("mod/Objects3d/ArmTank.3DO", "");
        writeFile("mod/unitpics/ARMTANK.PCX", "");
        fs::remove("mod/units/nested/corscout.Fbi");
    }
};

TEST_F(CheckReferences, NamesThatPointIntoTheModsFoldersAreFollowed) {
    writeFile("mod/units/good.fbi",
              "[UNITINFO]\n{\nUnitName=good;\nBuildPic=armtank.pcx;\nObjectName=armtank;\n"
              "Corpse=armtank_dead;\nSoundCategory=tank;\nMovementClass=tanksh2;\n}\n");
    writeFile("mod/units/bad.fbi", "[UNITINFO]\n{\nUnitName=bad;\nObjectName=CORTANK;\nCorpse=NONE_DEAD;\n"
                                   "SoundCategory=BOAT;\n\tMovementClass = HOVER3;\nUnitNumber=7;\n}\n");
    // Checked after armtank.fbi and bad.fbi: it is the one reported.
    writeFile("mod/units/copy.fbi",
              "[UNITINFO]\n{\nUnitName=ARMTANK;\nBuildPic=armtank;\nUnitNumber=7;\n}\n");
    const std::string expected[] = {
        "mod/units/bad.fbi:3:10: warning: No picture 'bad' in unitpics/ for this unit, which names no "
        "BuildPic "
        "[missing-buildpic]",
        "mod/units/bad.fbi:4:12: warning: ObjectName 'CORTANK' has no model in objects3d/ (.3do or .s3o) "
        "[missing-model]",
        "mod/units/bad.fbi:5:8: warning: Corpse 'NONE_DEAD' is not a feature of this mod (features/) "
        "[unknown-corpse]",
        "mod/units/bad.fbi:6:15: warning: SoundCategory 'BOAT' is not a section of gamedata/sound.tdf "
        "[unknown-sound-category]",
        "mod/units/bad.fbi:7:18: warning: MovementClass 'HOVER3' is not a class of gamedata/moveinfo.tdf "
        "[unknown-movement-class]",
        "mod/units/copy.fbi:3:10: error: UnitName 'ARMTANK' is also the UnitName of mod/units/armtank.fbi "
        "(line 3) [duplicate-unit-name]",
        "mod/units/copy.fbi:5:12: error: UnitNumber '7' is also the UnitNumber of mod/units/bad.fbi (line 8) "
        "[duplicate-unit-number]",
    };
    const Result text = check({"--check", "--catalog", "catalog.cfg", "mod/units"});
    for (const std::string& line : expected)
        EXPECT_NE(text.out.find(line + "\n"), std::string::npos) << line << "\nin:\n" << text.out;
    EXPECT_EQ(text.out.find("good.fbi"), std::string::npos) << text.out;
    EXPECT_EQ(text.status, 1);
}

// An ignore comment silences a unit's name or number shared with another unit, on its line or the one
// before, and is then no stale one; the same comment in the unit reported first silences nothing.
TEST_F(CheckReferences, IgnoreCommentsReachNamesSharedBetweenUnits) {
    writeFile("mod/units/copy.fbi",
              "[UNITINFO]\r\n{\r\n// nirb: ignore duplicate-unit-name\r\nUnitName=ARMTANK;\r\n"
              "UnitNumber=7; // nirb: ignore duplicate-unit-number\r\nBuildPic=armtank;\r\n}\r\n");
    writeFile("mod/units/more.fbi",
              "[UNITINFO]\n{\nUnitName=armtank;\nUnitNumber=7;\nBuildPic=armtank;\n}\n");
    const Result text = check({"--check", "--notes", "--catalog", "catalog.cfg", "mod/units"});
    // Its name is silenced, and the comment on the line before is no stale one.
    EXPECT_EQ(text.out.find("copy.fbi:4:"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find("copy.fbi:3:"), std::string::npos) << text.out;
    // Its number is the first of two: nothing to silence there.
    EXPECT_NE(text.out.find("mod/units/copy.fbi:5:15: note: '// nirb: ignore duplicate-unit-number' silences "
                            "nothing [unused-ignore]"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("mod/units/more.fbi:3:10: error: UnitName 'armtank' is also the UnitName of "
                            "mod/units/armtank.fbi"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("mod/units/more.fbi:4:12: error: UnitNumber '7' is also the UnitNumber of "
                            "mod/units/copy.fbi (line 5)"),
              std::string::npos)
        << text.out;
}

TEST_F(CheckReferences, AModWithoutTheFolderIsNotChecked) {
    fs::remove_all("mod/Features");
    fs::remove_all("mod/gamedata");
    fs::remove_all("mod/Objects3d");
    fs::remove_all("mod/unitpics");
    writeFile("mod/units/bad.fbi", "[UNITINFO]\n{\nUnitName=bad;\nObjectName=CORTANK;\nCorpse=NONE_DEAD;\n"
                                   "SoundCategory=BOAT;\nMovementClass=HOVER3;\n}\n");
    const Result result = check({"--check", "--catalog", "catalog.cfg", "mod/units/bad.fbi"});
    EXPECT_EQ(result.out, "1 file, 0 problems, 4 notes\n") << "the fields the catalog lacks are notes alone";
    EXPECT_EQ(result.status, 0);
}

} // namespace
} // namespace nirb::shell
