#include "lsp_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace nirb::lsp {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A weapon file with a problem of each kind the checker finds in one file.
constexpr const char* kFaultyWeapons = "[GUN]\n"         // 1
                                       "{\n"             // 2
                                       "reloadtme=1;\n"  // 3: reloadTime misspelt
                                       "range=far;\n"    // 4: no number
                                       "RANGE=5;\n"      // 5: set twice
                                       "\t[shield]\n"    // 6
                                       "\t{\n"           // 7
                                       "\talpah=1;\n"    // 8: shield.alpha misspelt
                                       "\t}\n"           // 9
                                       "\t[DAMAGE]\n"    // 10
                                       "\t{\n"           // 11
                                       "\tdefault=10;\n" // 12
                                       "\t}\n"           // 13
                                       "}\n"             // 14
                                       "[gun]\n"         // 15: the name again
                                       "{\n"
                                       "[DAMAGE]\n"
                                       "{\n"
                                       "default=1;\n"
                                       "}\n"
                                       "}\n";

json openWeapons(Session& session, const ModCopy& mod, const std::string& text) {
    const json weapons = {{"uri", mod.uri("weapons/guns.tdf")}};
    session.notify(
        "textDocument/didOpen",
        {{"textDocument", {{"uri", weapons["uri"]}, {"languageId", "tdf"}, {"version", 1}, {"text", text}}}});
    return weapons;
}

// A weapon defined by a file the command line checks before this one is defined twice here, as it says.
TEST(LanguageServer, ChecksAWeaponFileAgainstTheModsEarlierFiles) {
    ModCopy mod;
    const std::string twice = "[heavy_laser]\n{\n[DAMAGE]\n{\ndefault=1;\n}\n}\n";
    mod.write("weapons/zap.tdf", twice);
    mod.write("weapons/aaa.tdf", twice);
    Session session;
    session.initialize();
    const auto open = [&](const std::string& name) {
        const json weapons = {{"uri", mod.uri(name)}};
        session.notify(
            "textDocument/didOpen",
            {{"textDocument",
              {{"uri", weapons["uri"]}, {"languageId", "tdf"}, {"version", 1}, {"text", mod.text(name)}}}});
        return weapons;
    };
    const json zap = open("weapons/zap.tdf");
    std::vector<json> published;
    for (const json& message : session.takeSent()) {
        if (message.value("method", "") == "textDocument/publishDiagnostics")
            published = message["params"]["diagnostics"];
    }
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0]["code"], "duplicate-weapon");
    EXPECT_THAT(published[0]["message"].get<std::string>(), HasSubstr("aaa.tdf:1"));
    // The first file that defines it is not at fault.
    const json aaa = open("weapons/aaa.tdf");
    EXPECT_TRUE(session.diagnostics(aaa["uri"]).empty());

    // The earlier files changed on disk (the client no longer holding one open): the open file is checked
    // again.
    session.notify("textDocument/didClose", {{"textDocument", aaa}});
    mod.write("weapons/aaa.tdf", "[OTHER]\n{\n[DAMAGE]\n{\ndefault=1;\n}\n}\n");
    mod.write("weapons/lasers.tdf", "");
    session.notify("workspace/didChangeWatchedFiles",
                   {{"changes", json::array({{{"uri", mod.uri("weapons/lasers.tdf")}, {"type", 2}}})}});
    EXPECT_TRUE(session.diagnostics(zap["uri"]).empty());
}

TEST(LanguageServer, ChecksWeaponFilesWithTheWeaponCatalog) {
    ModCopy mod;
    Session session;
    session.initialize();
    const json weapons = openWeapons(session, mod, kFaultyWeapons);
    std::vector<json> published;
    for (const json& message : session.takeSent()) {
        if (message.value("method", "") == "textDocument/publishDiagnostics")
            published = message["params"]["diagnostics"];
    }
    struct Expected {
        const char* code;
        int line, begin, end, severity;
    };
    const Expected expected[] = {{"unknown-field", 2, 0, 9, 2},
                                 {"wrong-kind", 3, 6, 9, 2},
                                 {"set-twice", 4, 0, 5, 2},
                                 {"unknown-field", 7, 1, 6, 2},
                                 {"duplicate-weapon", 14, 1, 4, 1}};
    ASSERT_EQ(published.size(), std::size(expected));
    for (std::size_t i = 0; i < published.size(); ++i) {
        const Expected& e = expected[i];
        EXPECT_EQ(published[i]["code"], e.code) << i;
        EXPECT_EQ(published[i]["severity"], e.severity) << i;
        EXPECT_EQ(published[i]["range"], toJson(TextRange{{std::size_t(e.line), std::size_t(e.begin)},
                                                          {std::size_t(e.line), std::size_t(e.end)}}))
            << i;
    }
    EXPECT_THAT(published[3]["message"].get<std::string>(), HasSubstr("'shield.alpha'"));
    EXPECT_THAT(published[4]["message"].get<std::string>(), HasSubstr("here and at guns.tdf:1"));

    // Each did-you-mean is fixed by changing the key alone, spelt as the catalog spells it within its
    // section.
    struct Fix {
        int line, begin, end;
        const char* newText;
    };
    for (const Fix& fix : {Fix{2, 0, 9, "reloadTime"}, Fix{7, 1, 6, "alpha"}}) {
        const json range = toJson(TextRange{{std::size_t(fix.line), 2}, {std::size_t(fix.line), 2}});
        const json actions = session.request("textDocument/codeAction",
                                             {{"textDocument", weapons}, {"range", range}})["result"];
        ASSERT_EQ(actions.size(), 1u) << fix.newText;
        const json edit = {{"range", toJson(TextRange{{std::size_t(fix.line), std::size_t(fix.begin)},
                                                      {std::size_t(fix.line), std::size_t(fix.end)}})},
                           {"newText", fix.newText}};
        EXPECT_EQ(actions[0]["edit"]["changes"][weapons["uri"].get<std::string>()], json::array({edit}));
    }
    EXPECT_TRUE(
        session
            .request("textDocument/codeAction",
                     {{"textDocument", weapons}, {"range", toJson(TextRange{{3, 0}, {3, 9}})}})["result"]
            .empty());

    // A change is checked again: the fixed key's problem goes.
    session.notify("textDocument/didChange",
                   {{"textDocument", {{"uri", weapons["uri"]}, {"version", 2}}},
                    {"contentChanges", json::array({lineEdit(2, 0, 9, "reloadTime")})}});
    EXPECT_THAT(session.diagnostics(weapons["uri"]),
                ElementsAre("4:wrong-kind", "5:set-twice", "8:unknown-field", "15:duplicate-weapon"));
}

TEST(LanguageServer, WithoutAWeaponCatalogOnlyTheFilesOwnFaultsAreFound) {
    ModCopy mod;
    Session session(kMaxUnitChars, false);
    session.initialize();
    const json weapons = openWeapons(session, mod, kFaultyWeapons);
    EXPECT_THAT(session.diagnostics(weapons["uri"]), ElementsAre("5:set-twice", "15:duplicate-weapon"));
    EXPECT_TRUE(session.request("textDocument/hover", at(weapons, 3, 1))["result"].is_null());
}

TEST(LanguageServer, HelpsWithAndCompletesTheKeysOfWeaponFiles) {
    ModCopy mod;
    Session session;
    session.initialize();
    const json weapons = openWeapons(session, mod, kFaultyWeapons);
    const json rangeHover = session.request("textDocument/hover", at(weapons, 3, 2))["result"];
    EXPECT_EQ(rangeHover["contents"]["value"], "**range** — Firing range\n\nHow far it reaches.");
    EXPECT_EQ(rangeHover["range"], toJson(TextRange{{3, 0}, {3, 5}}));
    // A key of a section is known by its section's name.
    EXPECT_EQ(session.request("textDocument/hover", at(weapons, 11, 3))["result"]["contents"]["value"],
              "**default** — Damage to most units\n\nThe damage of one hit.");
    EXPECT_TRUE(session.request("textDocument/hover", at(weapons, 3, 8))["result"].is_null()); // the value
    EXPECT_TRUE(session.request("textDocument/hover", at(weapons, 2, 2))["result"].is_null()); // unknown key

    const json text = {{"uri", mod.uri("weapons/new.tdf")}};
    session.notify("textDocument/didOpen",
                   {{"textDocument",
                     {{"uri", text["uri"]},
                      {"languageId", "tdf"},
                      {"version", 1},
                      {"text", "[GUN]\n{\n\tRELO\n\tr\n\t[shield]\n\t{\n\t\t\n\t}\n}\nra\n"}}}});
    const json reload = session.request("textDocument/completion", at(text, 2, 5));
    EXPECT_THAT(labels(reload), ElementsAre("reloadTime"));
    EXPECT_EQ(reload["result"]["items"][0]["textEdit"],
              json({{"range", toJson(TextRange{{2, 1}, {2, 5}})}, {"newText", "reloadTime"}}));
    EXPECT_THAT(labels(session.request("textDocument/completion", at(text, 3, 2))),
                ElementsAre("range", "reloadTime"));
    EXPECT_THAT(labels(session.request("textDocument/completion", at(text, 6, 2))),
                ElementsAre("alpha", "armorType"));
    // Outside every weapon there is no key to offer.
    EXPECT_TRUE(labels(session.request("textDocument/completion", at(text, 9, 2))).empty());
}

} // namespace
} // namespace nirb::lsp
