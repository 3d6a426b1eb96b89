#include "lsp/language_server.h"

#include "../core/temp_folder.h"
#include "core/utf8.h"
#include "core/whole_file.h"
#include "lsp/file_uri.h"
#include "lsp/protocol_json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace nirb::lsp {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

core::Catalog readCatalog(const std::string& path) {
    core::Catalog catalog;
    core::parseCatalogBytes(core::readWholeFile(path).bytes, catalog);
    catalog.loaded = true;
    return catalog;
}

core::Catalog testCatalog() {
    return readCatalog(NIRB_TEST_DATA_DIR "/check-catalog.cfg");
}

// A server fed one message at a time, with what it sends read back.
class Session {
public:
    explicit Session(std::size_t maxUnitChars = kMaxUnitChars, bool weaponCatalog = true)
        : m_catalog(testCatalog()),
          m_weaponCatalog(readCatalog(NIRB_TEST_DATA_DIR "/lsp-weapon-catalog.cfg")),
          m_server(m_catalog, m_out, m_log, maxUnitChars) {
        if (weaponCatalog)
            m_server.useWeaponCatalog(m_weaponCatalog);
    }

    // Sends raw bytes as one message's body; false when the server says the session is over.
    bool sendBody(const std::string& body) {
        return m_server.handle({IncomingMessage::Status::Message, body, {}});
    }
    json request(const std::string& method, const json& params = json::object()) {
        const int id = m_nextId++;
        sendBody(json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}.dump());
        for (const json& message : takeSent()) {
            if (message.contains("id") && message["id"] == id)
                return message;
        }
        ADD_FAILURE() << "no answer to " << method;
        return nullptr;
    }
    void notify(const std::string& method, const json& params) {
        sendBody(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump());
    }
    json initialize() { return request("initialize", {{"capabilities", json::object()}}); }

    // Every message sent since the last call.
    std::vector<json> takeSent() {
        std::istringstream in(m_out.str().substr(m_taken));
        m_taken = m_out.str().size();
        MessageReader reader(in, 1 << 30);
        std::vector<json> messages;
        for (IncomingMessage message = reader.next(); message.status == IncomingMessage::Status::Message;
             message = reader.next())
            messages.push_back(json::parse(message.body));
        return messages;
    }
    // The diagnostics last published for uri since the last call, as "line:code" (lines from 1).
    std::vector<std::string> diagnostics(const std::string& uri) {
        std::vector<std::string> found;
        for (const json& message : takeSent()) {
            if (message.value("method", "") != "textDocument/publishDiagnostics" ||
                message["params"]["uri"] != uri)
                continue;
            found.clear();
            for (const json& diagnostic : message["params"]["diagnostics"])
                found.push_back(std::to_string(diagnostic["range"]["start"]["line"].get<int>() + 1) + ":" +
                                diagnostic["code"].get<std::string>());
        }
        return found;
    }

    LanguageServer& server() { return m_server; }

private:
    core::Catalog m_catalog;
    core::Catalog m_weaponCatalog;
    std::ostringstream m_out, m_log;
    LanguageServer m_server;
    std::size_t m_taken = 0;
    int m_nextId = 1;
};

// A copy of the fixture mod in a temporary folder.
class ModCopy {
public:
    ModCopy() {
        std::filesystem::copy(NIRB_TEST_DATA_DIR "/lsp-mod", m_folder.path(),
                              std::filesystem::copy_options::recursive);
    }
    std::string path(const std::string& name) const { return (m_folder.path() / name).string(); }
    std::string uri(const std::string& name) const { return uriOfPath(path(name)); }
    std::string text(const std::string& name) const { return core::readWholeFile(path(name)).bytes; }
    void write(const std::string& name, const std::string& bytes) const { m_folder.write(name, bytes); }

    json open(Session& session, const std::string& name) const {
        session.notify("textDocument/didOpen",
                       {{"textDocument",
                         {{"uri", uri(name)}, {"languageId", "fbi"}, {"version", 1}, {"text", text(name)}}}});
        return {{"uri", uri(name)}};
    }

private:
    core::TempFolder m_folder;
};

json at(const json& document, int line, int character) {
    return {{"textDocument", document}, {"position", {{"line", line}, {"character", character}}}};
}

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

json lineEdit(int line, int from, int to, const std::string& text) {
    return {
        {"range",
         {{"start", {{"line", line}, {"character", from}}}, {"end", {{"line", line}, {"character", to}}}}},
        {"text", text}};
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
        // The client's answer needs none.
        session.sendBody(json{{"jsonrpc", "2.0"}, {"id", sent[0]["id"]}, {"result", nullptr}}.dump());
        EXPECT_TRUE(session.takeSent().empty());
    }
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

std::vector<std::string> labels(const json& answer) {
    std::vector<std::string> found;
    for (const json& item : answer["result"]["items"])
        found.push_back(item["label"]);
    return found;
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
