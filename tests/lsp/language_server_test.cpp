#include "lsp_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace nirb::lsp {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(LanguageServer, AnswersWhatItCannotReadWithTheProtocolsErrors) {
    Session session;
    struct Case {
        std::string body;
        int code;
    };
    const Case cases[] = {
        {"{\"jsonrpc\": \"2.0\", \"id\": 1, \"method\": ", error_code::kParseError},
        {"\xff\xfe", error_code::kParseError},
        {"[1, 2]", error_code::kInvalidRequest},
        {"{\"id\": 1, \"method\": \"initialize\"}", error_code::kInvalidRequest},
        {"{\"jsonrpc\": \"2.0\", \"id\": 1, \"method\": 7}", error_code::kInvalidRequest},
        {"{\"jsonrpc\": \"2.0\", \"id\": {\"a\": 1}, \"method\": \"shutdown\"}", error_code::kInvalidRequest},
        {"{\"jsonrpc\": \"2.0\", \"id\": 1, \"method\": \"textDocument/hover\"}",
         error_code::kServerNotInitialized},
    };
    for (const Case& item : cases) {
        EXPECT_TRUE(session.sendBody(item.body));
        const std::vector<json> sent = session.takeSent();
        ASSERT_EQ(sent.size(), 1u) << item.body.substr(0, 60);
        EXPECT_EQ(sent[0]["error"]["code"], item.code) << item.body.substr(0, 60);
    }
    // A header the reader could not make sense of.
    session.server().handle({IncomingMessage::Status::Malformed, {}, "no Content-Length"});
    EXPECT_EQ(session.takeSent().at(0)["error"]["code"], error_code::kParseError);

    ASSERT_TRUE(session.initialize().contains("result"));
    EXPECT_EQ(session.request("nirb/unknown")["error"]["code"], error_code::kMethodNotFound);
    EXPECT_EQ(session.request("textDocument/hover", {{"textDocument", 5}})["error"]["code"],
              error_code::kInvalidParams);
    EXPECT_EQ(session.request("initialize")["error"]["code"], error_code::kInvalidRequest);
    // Notifications with parameters it cannot use are let go without an answer.
    session.notify("textDocument/didOpen", {{"textDocument", "x"}});
    session.notify("textDocument/didChange", json::array());
    EXPECT_TRUE(session.takeSent().empty());

    EXPECT_TRUE(session.request("shutdown")["result"].is_null());
    EXPECT_EQ(session.request("textDocument/hover")["error"]["code"], error_code::kInvalidRequest);
    EXPECT_FALSE(session.sendBody(R"({"jsonrpc": "2.0", "method": "exit"})"));
    EXPECT_EQ(session.server().exitStatus(), 0);
}

TEST(LanguageServer, RunsUntilExitAndSaysWhetherItWasShutDown) {
    const core::Catalog catalog = testCatalog();
    auto framed = [](const std::string& body) {
        return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    const std::string initialize = framed(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})");
    const std::string shutdown = framed(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})");
    const std::string exit = framed(R"({"jsonrpc":"2.0","method":"exit"})");
    struct Case {
        std::string stream;
        int status;
    };
    const Case cases[] = {
        {initialize + "Content-Length: x\r\n\r\n" + shutdown + exit + initialize, 0},
        {initialize + exit, 1},
        {initialize, 1}, // the stream ended
    };
    for (const Case& item : cases) {
        std::istringstream in(item.stream);
        std::ostringstream out, log;
        LanguageServer server(catalog, out, log);
        EXPECT_EQ(server.run(in), item.status);
    }
}

TEST(LanguageServer, PublishesTheCheckersProblemsAfterEachChange) {
    ModCopy mod;
    Session session;
    session.initialize();
    const json tank = mod.open(session, "units/tank.fbi");
    EXPECT_THAT(session.diagnostics(tank["uri"]),
                ElementsAre("5:unknown-field", "6:wrong-kind", "8:undefined-weapon", "10:set-twice"));

    // BuildTme becomes BuildTime, and the second Name goes.
    session.notify(
        "textDocument/didChange",
        {{"textDocument", {{"uri", tank["uri"]}, {"version", 2}}},
         {"contentChanges",
          json::array(
              {{{"range",
                 {{"start", {{"line", 4}, {"character", 7}}}, {"end", {{"line", 4}, {"character", 7}}}}},
                {"text", "i"}},
               {{"range",
                 {{"start", {{"line", 9}, {"character", 0}}}, {"end", {{"line", 10}, {"character", 0}}}}},
                {"text", ""}}})}});
    EXPECT_THAT(session.diagnostics(tank["uri"]), ElementsAre("6:wrong-kind", "8:undefined-weapon"));

    // A weapon added to the mod's files is found once the client says the file changed.
    mod.write("weapons/plasma.tdf", "[PLASMA]\n{\n}\n");
    session.notify("workspace/didChangeWatchedFiles",
                   {{"changes", json::array({{{"uri", mod.uri("weapons/plasma.tdf")}, {"type", 1}}})}});
    EXPECT_THAT(session.diagnostics(tank["uri"]), ElementsAre("6:wrong-kind"));

    session.notify("textDocument/didClose", {{"textDocument", tank}});
    EXPECT_TRUE(session.diagnostics(tank["uri"]).empty());
}

// A keystroke inside a row is checked as that row's change; whatever the edits, the problems are those of a
// whole check of the text they leave.
TEST(LanguageServer, ProblemsAfterEditsAreThoseOfTheWholeText) {
    ModCopy mod;
    const json edits[] = {
        lineEdit(3, 6, 10, "Scout"),         // a value
        lineEdit(4, 1, 9, "BuildTime"),      // a misspelt name put right
        lineEdit(5, 9, 10, "1"),             // a switch made right
        lineEdit(3, 1, 5, "UnitName"),       // a name set twice now
        lineEdit(6, 1, 1, "//"),             // a weapon row commented out
        lineEdit(7, 9, 15, "HEAVY_LASER"),   // a weapon the mod defines
        lineEdit(2, 5, 6, "="),              // a second "=" in a row
        lineEdit(8, 10, 10, "}"),            // a brace in a row line
        lineEdit(9, 0, 11, ""),              // a row line emptied
        lineEdit(4, 5, 5, "\n\tCanMove=7;"), // a row line broken into two
        lineEdit(0, 1, 9, "NOTUNIT"),        // the header
    };
    Session typed;
    typed.initialize();
    const json tank = mod.open(typed, "units/tank.fbi");
    std::string text = mod.text("units/tank.fbi");
    for (const json& edit : edits) {
        SCOPED_TRACE(edit.dump());
        typed.notify("textDocument/didChange", {{"textDocument", {{"uri", tank["uri"]}, {"version", 2}}},
                                                {"contentChanges", json::array({edit})}});
        const std::vector<std::string> afterTyping = typed.diagnostics(tank["uri"]);
        // The same text opened afresh.
        DocumentText document(utf16FromUtf8(text));
        document.replace(rangeFrom(edit["range"]), utf16FromUtf8(edit["text"].get<std::string>()));
        text = core::toUtf8(document.text());
        Session fresh;
        fresh.initialize();
        fresh.notify("textDocument/didOpen",
                     {{"textDocument",
                       {{"uri", tank["uri"]}, {"languageId", "fbi"}, {"version", 1}, {"text", text}}}});
        EXPECT_EQ(afterTyping, fresh.diagnostics(tank["uri"]));
    }
}

TEST(LanguageServer, SendsNotesOnlyWhenTheClientAsksForThem) {
    ModCopy mod;
    for (const bool notes : {false, true}) {
        Session session;
        session.request("initialize",
                        {{"capabilities", json::object()}, {"initializationOptions", {{"notes", notes}}}});
        const json unit = {{"uri", mod.uri("units/odd.fbi")}};
        session.notify("textDocument/didOpen", {{"textDocument",
                                                 {{"uri", unit["uri"]},
                                                  {"languageId", "fbi"},
                                                  {"version", 1},
                                                  {"text", "[UNITINFO]\n{\nQuxQuxQux=1;\n}\n"}}}});
        EXPECT_EQ(session.diagnostics(unit["uri"]),
                  notes ? std::vector<std::string>{"3:not-in-catalog"} : std::vector<std::string>{});
    }
}

TEST(LanguageServer, AsksClientsThatAllowItToWatchTheWeaponFiles) {
    for (const bool dynamic : {false, true}) {
        Session session;
        session.request("initialize",
                        {{"capabilities",
                          {{"workspace", {{"didChangeWatchedFiles", {{"dynamicRegistration", dynamic}}}}}}}});
        session.notify("initialized", json::object());
        const std::vector<json> sent = session.takeSent();
        ASSERT_EQ(sent.size(), dynamic ? 1u : 0u);
        if (!dynamic)
            continue;
        EXPECT_EQ(sent[0]["method"], "client/registerCapability");
        const json& registration = sent[0]["params"]["registrations"][0];
        EXPECT_EQ(registration["method"], "workspace/didChangeWatchedFiles");
        EXPECT_EQ(registration["registerOptions"]["watchers"][0]["globPattern"], "**/*.{tdf,TDF,Tdf}");
        EXPECT_EQ(registration["registerOptions"]["watchers"][1]["globPattern"], "**/nirb-check.cfg");
        // The client's answer needs none.
        session.sendBody(json{{"jsonrpc", "2.0"}, {"id", sent[0]["id"]}, {"result", nullptr}}.dump());
        EXPECT_TRUE(session.takeSent().empty());
    }
}

// The mod's nirb-check.cfg and the files' ignore comments shape the problems as they do the command line's.
TEST(LanguageServer, AppliesTheModsOwnRulesAndIgnoreComments) {
    struct Case {
        const char* config; // nullptr: no file
        const char* unit;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {nullptr,
         "[UNITINFO]\n{\nBuildTme=1;\nCanMove=2;\nName=a;\nName=b;\n}\n",
         {"3:unknown-field", "4:wrong-kind", "6:set-twice"}},
        {"[rules]\nset-twice = off\n",
         "[UNITINFO]\n{\nBuildTme=1;\nCanMove=2;\nName=a;\nName=b;\n}\n",
         {"3:unknown-field", "4:wrong-kind"}},
        // An ignore comment on the line or the line before it.
        {nullptr,
         "[UNITINFO]\n{\nBuildTme=1; // nirb: ignore unknown-field\n// nirb: ignore "
         "wrong-kind\nCanMove=2;\n}\n",
         {}},
        // A field the mod declares is known, and held to its kind.
        {"[fields]\nquxquxqux = number\n", "[UNITINFO]\n{\nQuxQuxQux=abc;\n}\n", {"3:wrong-kind"}},
        // The engine's tags are told apart from names nobody knows (a note, here made a warning).
        {"[rules]\nengine-tag = warning\n", "[UNITINFO]\n{\nairStrafe=1;\n}\n", {"3:engine-tag"}},
        {"[skip]\nunits/*\n", "[UNITINFO]\n{\nBuildTme=1;\n}\n", {}},
        // A file the check cannot take applies no rules, and says so.
        {"[rules]\nset-twice = loud\n", "[UNITINFO]\n{\nName=a;\nName=b;\n}\n", {"4:set-twice"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.unit);
        ModCopy mod;
        if (test.config)
            mod.write("nirb-check.cfg", test.config);
        mod.write("units/odd.fbi", test.unit);
        Session session;
        session.initialize();
        const json odd = mod.open(session, "units/odd.fbi");
        EXPECT_EQ(session.diagnostics(odd["uri"]), test.expected);
    }
}

TEST(LanguageServer, FollowsChangesOfTheModsRules) {
    ModCopy mod;
    Session session;
    session.initialize();
    const json tank = mod.open(session, "units/tank.fbi");
    EXPECT_THAT(session.diagnostics(tank["uri"]),
                ElementsAre("5:unknown-field", "6:wrong-kind", "8:undefined-weapon", "10:set-twice"));
    const auto changed = [&] {
        session.notify("workspace/didChangeWatchedFiles",
                       {{"changes", json::array({{{"uri", mod.uri("nirb-check.cfg")}, {"type", 2}}})}});
    };
    mod.write("nirb-check.cfg", "[rules]\nundefined-weapon = error\nwrong-kind = off\n");
    changed();
    std::vector<json> published;
    for (const json& message : session.takeSent()) {
        if (message.value("method", "") == "textDocument/publishDiagnostics")
            published = message["params"]["diagnostics"];
    }
    ASSERT_EQ(published.size(), 3u);
    EXPECT_EQ(published[1]["code"], "undefined-weapon");
    EXPECT_EQ(published[1]["severity"], 1);
    // A keystroke keeps the rules.
    session.notify("textDocument/didChange", {{"textDocument", {{"uri", tank["uri"]}, {"version", 2}}},
                                              {"contentChanges", json::array({lineEdit(5, 9, 10, "3")})}});
    EXPECT_THAT(session.diagnostics(tank["uri"]),
                ElementsAre("5:unknown-field", "8:undefined-weapon", "10:set-twice"));
    std::filesystem::remove(mod.path("nirb-check.cfg"));
    changed();
    EXPECT_THAT(session.diagnostics(tank["uri"]),
                ElementsAre("5:unknown-field", "6:wrong-kind", "8:undefined-weapon", "10:set-twice"));
}

TEST(LanguageServer, PutsEachProblemOnThePartOfItsLineItIsAbout) {
    ModCopy mod;
    Session session;
    session.initialize();
    mod.open(session, "units/tank.fbi");
    std::vector<json> published;
    for (const json& message : session.takeSent()) {
        if (message.value("method", "") == "textDocument/publishDiagnostics")
            published = message["params"]["diagnostics"];
    }
    ASSERT_EQ(published.size(), 4u);
    // The misspelt name, and the value of the undefined weapon.
    EXPECT_EQ(published[0]["range"],
              json::parse(R"({"start":{"line":4,"character":1},"end":{"line":4,"character":9}})"));
    EXPECT_THAT(published[0]["message"].get<std::string>(), HasSubstr("did you mean 'BuildTime'"));
    EXPECT_EQ(published[2]["range"],
              json::parse(R"({"start":{"line":7,"character":9},"end":{"line":7,"character":15}})"));
    EXPECT_EQ(published[2]["severity"], 2);
    EXPECT_EQ(published[2]["source"], "nirb");
}

TEST(LanguageServer, HelpsWithFieldsAndWeapons) {
    ModCopy mod;
    Session session;
    session.initialize();
    const json tank = mod.open(session, "units/tank.fbi");

    const json fieldHover = session.request("textDocument/hover", at(tank, 3, 2))["result"];
    EXPECT_EQ(fieldHover["contents"]["value"], "**Name** — Name\n\nThe name.");
    const json weaponHover = session.request("textDocument/hover", at(tank, 6, 12))["result"];
    EXPECT_EQ(weaponHover["contents"]["value"],
              "**HEAVY_LASER** — weapons/lasers.tdf, line 2\n\ndamage 100 · reload time 1.5 · range 300");
    EXPECT_TRUE(session.request("textDocument/hover", at(tank, 1, 1))["result"].is_null());

    const json definition = session.request("textDocument/definition", at(tank, 8, 12))["result"];
    EXPECT_EQ(definition["uri"], mod.uri("weapons/lasers.tdf"));
    EXPECT_EQ(definition["range"],
              json::parse(R"({"start":{"line":11,"character":1},"end":{"line":11,"character":10}})"));
    EXPECT_TRUE(session.request("textDocument/definition", at(tank, 7, 10))["result"].is_null()); // PLASMA
}

TEST(LanguageServer, CompletesNamesInAnyCaseAndValuesFromTheirLists) {
    ModCopy mod;
    Session session;
    session.initialize();
    const json unit = {{"uri", mod.uri("units/new.fbi")}};
    session.notify(
        "textDocument/didOpen",
        {{"textDocument",
          {{"uri", unit["uri"]},
           {"languageId", "fbi"},
           {"version", 1},
           {"text", "[UNITINFO]\n\t{\n\tbuil\n\tWeapon1=h\n\tExplodeAs=\n\tcanmove=\n\tName=\n\t}\n"}}}});
    const json names = session.request("textDocument/completion", at(unit, 2, 5));
    EXPECT_THAT(labels(names), ElementsAre("BuildTime"));
    const json& item = names["result"]["items"][0];
    EXPECT_EQ(item["textEdit"]["newText"], "BuildTime");
    EXPECT_EQ(item["textEdit"]["range"],
              json::parse(R"({"start":{"line":2,"character":1},"end":{"line":2,"character":5}})"));
    EXPECT_EQ(item["filterText"], "buildTime");

    EXPECT_THAT(labels(session.request("textDocument/completion", at(unit, 3, 10))),
                ElementsAre("HEAVY_LASER"));
    EXPECT_THAT(labels(session.request("textDocument/completion", at(unit, 4, 11))),
                ElementsAre("BIG_UNITEX", "HEAVY_LASER", "MOD_BLAST"));
    EXPECT_THAT(labels(session.request("textDocument/completion", at(unit, 5, 9))), ElementsAre("0", "1"));
    EXPECT_TRUE(labels(session.request("textDocument/completion", at(unit, 6, 6))).empty());
}

TEST(LanguageServer, QuickFixChangesOnlyTheMisspeltName) {
    ModCopy mod;
    Session session;
    session.initialize();
    const json tank = mod.open(session, "units/tank.fbi");
    const json range = json::parse(R"({"start":{"line":4,"character":3},"end":{"line":4,"character":3}})");
    const json actions = session.request(
        "textDocument/codeAction",
        {{"textDocument", tank}, {"range", range}, {"context", {{"diagnostics", json::array()}}}})["result"];
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0]["kind"], "quickfix");
    EXPECT_EQ(
        actions[0]["edit"]["changes"][tank["uri"].get<std::string>()],
        json::parse(
            R"([{"range":{"start":{"line":4,"character":1},"end":{"line":4,"character":9}},"newText":"BuildTime"}])"));
    // Nothing to fix on a line with no misspelt name.
    const json elsewhere =
        json::parse(R"({"start":{"line":5,"character":0},"end":{"line":5,"character":3}})");
    EXPECT_TRUE(
        session.request("textDocument/codeAction", {{"textDocument", tank}, {"range", elsewhere}})["result"]
            .empty());
}

TEST(LanguageServer, FindsTheUnitsThatNameAWeapon) {
    ModCopy mod;
    Session session;
    session.initialize();
    const json lasers = {{"uri", mod.uri("weapons/lasers.tdf")}};
    session.notify("textDocument/didOpen", {{"textDocument",
                                             {{"uri", lasers["uri"]},
                                              {"languageId", "tdf"},
                                              {"version", 1},
                                              {"text", mod.text("weapons/lasers.tdf")}}}});
    json params = at(lasers, 1, 3);
    params["context"] = {{"includeDeclaration", false}};
    std::vector<std::string> found;
    const json references = session.request("textDocument/references", params)["result"];
    for (const json& place : references)
        found.push_back(place["uri"].get<std::string>().substr(mod.uri("units/").size()) + ":" +
                        std::to_string(place["range"]["start"]["line"].get<int>() + 1) + ":" +
                        std::to_string(place["range"]["start"]["character"].get<int>()));
    EXPECT_THAT(found, ElementsAre("scout.fbi:4:9", "tank.fbi:7:9"));

    std::vector<std::string> weapons;
    const json symbols = session.request("textDocument/documentSymbol", {{"textDocument", lasers}})["result"];
    for (const json& symbol : symbols)
        weapons.push_back(symbol["name"]);
    EXPECT_THAT(weapons, ElementsAre("HEAVY_LASER", "MOD_BLAST"));
}

TEST(LanguageServer, ListsTheUnitAndItsSubSections) {
    ModCopy mod;
    Session session;
    session.initialize();
    const json tank = mod.open(session, "units/tank.fbi");
    const json symbols = session.request("textDocument/documentSymbol", {{"textDocument", tank}})["result"];
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0]["name"], "[UNITINFO]");
    ASSERT_EQ(symbols[0]["children"].size(), 1u);
    EXPECT_EQ(symbols[0]["children"][0]["name"], "[customParams]");
    EXPECT_EQ(symbols[0]["children"][0]["range"]["start"]["line"], 10);
    EXPECT_EQ(symbols[0]["children"][0]["range"]["end"]["line"], 12);
}

TEST(LanguageServer, RefusesATextLargerThanAnyUnitAsTheWindowDoes) {
    ModCopy mod;
    Session session(64);
    session.initialize();
    const json big = {{"uri", mod.uri("units/big.fbi")}};
    const std::string text = "[UNITINFO]\n{\n" + std::string(60, 'x') + "=1;\n}\n";
    session.notify(
        "textDocument/didOpen",
        {{"textDocument", {{"uri", big["uri"]}, {"languageId", "fbi"}, {"version", 1}, {"text", text}}}});
    const std::vector<json> sent = session.takeSent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["method"], "window/showMessage");
    EXPECT_THAT(sent[0]["params"]["message"].get<std::string>(), HasSubstr("larger than 64 bytes"));
    EXPECT_TRUE(sent[1]["params"]["diagnostics"].empty());
    EXPECT_TRUE(session.request("textDocument/hover", at(big, 0, 1))["result"].is_null());

    // An edit of the text it does not hold changes nothing; a whole new text small enough is checked.
    session.notify("textDocument/didChange",
                   {{"textDocument", {{"uri", big["uri"]}, {"version", 2}}},
                    {"contentChanges", json::array({lineEdit(2, 0, 60, "Name=1;")})}});
    EXPECT_TRUE(session.takeSent().empty());
    session.notify("textDocument/didChange",
                   {{"textDocument", {{"uri", big["uri"]}, {"version", 3}}},
                    {"contentChanges", json::array({{{"text", "[UNITINFO]\n{\nBuildTme=1;\n}\n"}}})}});
    EXPECT_THAT(session.diagnostics(big["uri"]), ElementsAre("3:unknown-field"));
}

} // namespace
} // namespace nirb::lsp
