// The four outputs of the check, read back as CI reads them: the problem matchers of CI systems (copied
// from those of compilers), a JSON parser, and the properties SARIF 2.1.0 requires.
#include "check/check_fixture.h"

#include <nlohmann/json.hpp>

#include <regex>

namespace nirb::shell {
namespace {

using namespace checktest;
using nlohmann::json;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The fixture mod with one more unit: an error, a note, and a message with a control character.
class CheckFormats : public CheckCommand {
protected:
    void SetUp() override {
        CheckCommand::SetUp();
        writeFile("mod/units/broken.fbi", "Name=x;\n");
    }
};

TEST_F(CheckFormats, TextLinesAreWhatCompilerProblemMatchersRead) {
    const Result result = check({"--check", "--notes", "--catalog", "catalog.cfg", "mod/units"});
    const std::regex matcher(R"(^(.*):(\d+):(\d+): (error|warning|note): (.*)$)");
    const std::vector<std::string> lines = linesOf(result.out);
    ASSERT_EQ(lines.size(), 6u) << result.out;
    std::vector<std::string> levels;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(lines[i], match, matcher)) << lines[i];
        levels.push_back(match[4]);
        EXPECT_TRUE(std::regex_search(match[5].str(), std::regex(R"( \[[a-z-]+\]$)"))) << lines[i];
    }
    EXPECT_EQ(levels, (std::vector<std::string>{"warning", "note", "warning", "error", "warning"}));
    EXPECT_EQ(lines[3], "mod/units/broken.fbi:1:1: error: The file has no [UNITINFO] header [broken-file]");
    EXPECT_EQ(lines.back(), "6 files, 4 problems, 1 note"); // the mod's two weapon files among them
}

TEST_F(CheckFormats, GithubCommandsAnnotateEachLineAndSummariseTheStep) {
    const std::string page = (m_work / "summary.md").string();
    writeFile(page, "# Before\n");
    const Result result =
        check({"--check", "--format=github", "--notes", "--catalog", "catalog.cfg", "mod/units"}, {}, page);
    EXPECT_EQ(result.status, 1);
    const std::regex matcher(
        R"(^::(warning|error|notice) file=([^,]*),line=(\d+),col=(\d+),title=([a-z-]+)::(.*)$)");
    const std::vector<std::string> lines = linesOf(result.out);
    ASSERT_EQ(lines.size(), 6u) << result.out;
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[0], match, matcher)) << lines[0];
    EXPECT_EQ(match[1], "warning");
    EXPECT_EQ(match[2], "mod/units/armtank.fbi");
    EXPECT_EQ(match[3], "6");
    EXPECT_EQ(match[4], "10");
    EXPECT_EQ(match[5], "undefined-weapon");
    EXPECT_EQ(match[6], "Weapon 'HEAVY_LASR' is not defined in this mod's weapons");
    ASSERT_TRUE(std::regex_match(lines[1], match, matcher)) << lines[1];
    EXPECT_EQ(match[1], "notice");
    ASSERT_TRUE(std::regex_match(lines[3], match, matcher)) << lines[3];
    EXPECT_EQ(match[1], "error");
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_TRUE(std::regex_match(lines[i], matcher)) << lines[i];

    // What could not be checked is annotated too, as CI pages show annotations rather than standard error.
    const Result missing = check({"--check", "--format=github", "--catalog", "catalog.cfg", "gone.fbi"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(
        missing.out.starts_with("::error file=gone.fbi,line=1,col=1,title=unreadable-file::Cannot read this "
                                "file: No such file or directory\n"))
        << missing.out;

    const std::string summary = readFile(page);
    EXPECT_TRUE(summary.starts_with("# Before\n")) << "the step summary is appended to";
    EXPECT_NE(summary.find("| set-twice | warning | 1 |"), std::string::npos) << summary;
    EXPECT_NE(summary.find("| broken-file | error | 1 |"), std::string::npos) << summary;
    EXPECT_NE(summary.find("| mod/units/armtank.fbi | 2 |"), std::string::npos) << summary;
}

TEST_F(CheckFormats, JsonHoldsEveryProblemAndTheCounts) {
    const Result result = check({"--check", "--format=json", "--catalog", "catalog.cfg", "mod/units"});
    EXPECT_EQ(result.status, 1);
    const json document = json::parse(result.out);
    ASSERT_EQ(document["problems"].size(), 5u) << "notes too, without --notes";
    const json& first = document["problems"][0];
    EXPECT_EQ(first["file"], "mod/units/armtank.fbi");
    EXPECT_EQ(first["line"], 6);
    EXPECT_EQ(first["column"], 10);
    EXPECT_EQ(first["level"], "warning");
    EXPECT_EQ(first["rule"], "undefined-weapon");
    EXPECT_EQ(document["summary"]["files"], 6);
    EXPECT_EQ(document["summary"]["errors"], 1);
    EXPECT_EQ(document["summary"]["warnings"], 3);
    EXPECT_EQ(document["summary"]["notes"], 1);
    EXPECT_EQ(document["summary"]["byRule"]["set-twice"], 1);
}

// The properties the SARIF 2.1.0 schema requires of each object the log uses, and the references between
// them.
TEST_F(CheckFormats, SarifHasWhatTheSchemaRequires) {
    const Result result = check({"--check", "--format=sarif", "--catalog", "catalog.cfg", "mod/units"});
    EXPECT_EQ(result.status, 1);
    const json log = json::parse(result.out);
    EXPECT_EQ(log["version"], "2.1.0");
    ASSERT_TRUE(log["runs"].is_array());
    ASSERT_EQ(log["runs"].size(), 1u);
    const json& run = log["runs"][0];
    ASSERT_TRUE(run["tool"]["driver"]["name"].is_string());
    const json& rules = run["tool"]["driver"]["rules"];
    ASSERT_TRUE(rules.is_array());
    std::vector<std::string> ids;
    for (const json& rule : rules) {
        ASSERT_TRUE(rule["id"].is_string());
        EXPECT_EQ(std::count(ids.begin(), ids.end(), rule["id"].get<std::string>()), 0) << "one entry a rule";
        ids.push_back(rule["id"]);
    }
    for (const char* name : {"unknown-field", "wrong-kind", "set-twice", "undefined-weapon",
                             "duplicate-weapon", "duplicate-weapon-id", "unreadable-file", "unused-ignore"})
        EXPECT_EQ(std::count(ids.begin(), ids.end(), name), 1) << name;
    ASSERT_EQ(run["results"].size(), 5u);
    for (const json& result : run["results"]) {
        ASSERT_TRUE(result["message"]["text"].is_string()); // required: message
        const std::string level = result["level"];
        EXPECT_TRUE(level == "error" || level == "warning" || level == "note" || level == "none");
        const std::size_t index = result["ruleIndex"];
        ASSERT_LT(index, ids.size());
        EXPECT_EQ(ids[index], result["ruleId"]);
        const json& place = result["locations"][0]["physicalLocation"];
        EXPECT_TRUE(place["artifactLocation"]["uri"].is_string());
        EXPECT_GE(place["region"]["startLine"].get<int>(), 1);
        EXPECT_GE(place["region"]["startColumn"].get<int>(), 1);
    }
    EXPECT_EQ(run["results"][0]["locations"][0]["physicalLocation"]["artifactLocation"]["uri"],
              "mod/units/armtank.fbi");
}

TEST_F(CheckFormats, FailLevelDecidesTheExitStatus) {
    struct Case {
        const char* path;
        const char* failLevel;
        int status;
    };
    // armtank: warnings and a note; broken: an error; ARMLAB: nothing.
    for (const Case& c : std::vector<Case>{{"mod/units/armtank.fbi", "error", 0},
                                           {"mod/units/armtank.fbi", "warning", 1},
                                           {"mod/units/broken.fbi", "error", 1},
                                           {"mod/units/ARMLAB.FBI", "note", 0}}) {
        const Result result = check(
            {"--check", "--catalog", "catalog.cfg", std::string("--fail-level=") + c.failLevel, c.path});
        EXPECT_EQ(result.status, c.status) << c.path << " " << c.failLevel;
    }
    writeFile("mod/units/notes.fbi", "[UNITINFO]\n{\nName=x;\nOddName=1;\n}\n");
    EXPECT_EQ(check({"--check", "--catalog", "catalog.cfg", "mod/units/notes.fbi"}).status, 0);
    const Result strict =
        check({"--check", "--catalog", "catalog.cfg", "--fail-level", "note", "mod/units/notes.fbi"});
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.out.find(":4:1: note: 'OddName' is not in the field catalog [not-in-catalog]"),
              std::string::npos)
        << "what fails the check is printed: " << strict.out;
    EXPECT_EQ(check({"--check", "--fail-level=never", "x.fbi"}).status, 2);
    EXPECT_EQ(check({"--check", "--format=xml", "x.fbi"}).status, 2);
}

} // namespace
} // namespace nirb::shell
