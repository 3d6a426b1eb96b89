// The language server over any bytes from its client, after a session has begun with a unit open: it never
// fails, ends with the status the protocol gives (0 after shutdown, 1 otherwise), and everything it writes is
// a framed JSON-RPC 2.0 message.

#include "core/catalog.h"
#include "fuzz/fuzz_support.h"
#include "lsp/language_server.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <sstream>
#include <string>

using nirb::fuzz::require;

namespace {

constexpr std::string_view kCatalog = "[UNITINFO]\r\n"
                                      "Name=My Unit;Name;The name.;text\r\n"
                                      "BuildTime=1;Work;How much work.;number\r\n"
                                      "CanMove=1;Moves;1 if it moves.;switch\r\n"
                                      "Weapon1=ARM_LASER;First weapon;The first weapon.;text\r\n"
                                      "[WEAPONS]\r\nARM_LASER;\r\n";

std::string framed(const std::string& body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

const nirb::core::Catalog& catalog() {
    static const nirb::core::Catalog read = [] {
        nirb::core::Catalog catalog;
        nirb::core::parseCatalogBytes(kCatalog, catalog);
        catalog.loaded = true;
        return catalog;
    }();
    return read;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A session begun as clients begin one, with a unit and a weapon file open, so that the bytes reach its
    // requests.
    static const std::string opening =
        framed(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{}})") +
        framed(R"({"jsonrpc":"2.0","method":"initialized","params":{}})") +
        framed(
            R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":)"
            R"({"uri":"file:///nirb-fuzz/units/u.fbi","languageId":"fbi","version":1,)"
            R"("text":"[UNITINFO]\r\n\t{\r\n\tName=Tank;\r\n\tBuidTime=1;\r\n\tCanMove=2;\r\n\t}\r\n"}}})") +
        framed(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":)"
               R"({"uri":"file:///nirb-fuzz/weapons/w.tdf","languageId":"tdf","version":1,)"
               R"("text":"[GUN]\r\n{\r\nNme=1;\r\n[DAMAGE]\r\n{\r\ndefault=x;\r\n}\r\n}\r\n"}}})");
    std::istringstream in(opening + std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out, log;
    // A small limit, so that the refusal of large texts is reached too.
    nirb::lsp::LanguageServer server(catalog(), out, log, 4096);
    // The same catalog describes the weapon file's keys, so that their checks and help are reached.
    server.useWeaponCatalog(catalog());
    const int status = server.run(in);
    require(status == 0 || status == 1, "the exit status is the protocol's");

    std::istringstream written(out.str());
    nirb::lsp::MessageReader reader(written, std::size_t(1) << 30);
    for (nirb::lsp::IncomingMessage message = reader.next();
         message.status != nirb::lsp::IncomingMessage::Status::End; message = reader.next()) {
        require(message.status == nirb::lsp::IncomingMessage::Status::Message, "every message is framed");
        const nlohmann::json json = nlohmann::json::parse(message.body, nullptr, false);
        require(json.is_object() && json.value("jsonrpc", "") == "2.0", "every message is JSON-RPC 2.0");
    }
    return 0;
}
