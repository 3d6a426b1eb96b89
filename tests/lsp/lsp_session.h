#pragma once

// A language server session in memory and a copy of the fixture mod, for the server's tests.

#include "../core/temp_folder.h"
#include "core/utf8.h"
#include "core/whole_file.h"
#include "lsp/file_uri.h"
#include "lsp/language_server.h"
#include "lsp/protocol_json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace nirb::lsp {

using nlohmann::json;

inline core::Catalog readCatalog(const std::string& path) {
    core::Catalog catalog;
    core::parseCatalogBytes(core::readWholeFile(path).bytes, catalog);
    catalog.loaded = true;
    return catalog;
}

inline core::Catalog testCatalog() {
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

inline json at(const json& document, int line, int character) {
    return {{"textDocument", document}, {"position", {{"line", line}, {"character", character}}}};
}

inline json lineEdit(int line, int from, int to, const std::string& text) {
    return {
        {"range",
         {{"start", {{"line", line}, {"character", from}}}, {"end", {{"line", line}, {"character", to}}}}},
        {"text", text}};
}

inline std::vector<std::string> labels(const json& answer) {
    std::vector<std::string> found;
    for (const json& item : answer["result"]["items"])
        found.push_back(item["label"]);
    return found;
}

} // namespace nirb::lsp
