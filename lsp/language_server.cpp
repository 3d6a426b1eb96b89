#include "lsp/language_server.h"

#include "core/code_page.h"
#include "core/field_name.h"
#include "core/field_suggester.h"
#include "core/file_listing.h"
#include "core/weapon_files_check.h"
#include "core/whole_file.h"
#include "lsp/file_uri.h"
#include "lsp/protocol_json.h"
#include "lsp/unit_features.h"
#include "lsp/weapon_features.h"

#include <algorithm>
#include <filesystem>

namespace nirb::lsp {

using nlohmann::json;

namespace {

constexpr int kMessageWarning = 2;
constexpr int kSeverityError = 1;
constexpr int kSeverityWarning = 2;
constexpr int kSeverityInformation = 3;
constexpr int kSyncIncremental = 2;

// Thrown by a request the server cannot answer in its present state.
struct RequestError {
    int code;
    std::string message;
};

int severityOf(const UnitDiagnostic& diagnostic) {
    return diagnostic.error ? kSeverityError : diagnostic.note ? kSeverityInformation : kSeverityWarning;
}

bool isWeaponPath(std::string_view path) {
    return core::hasExtension(path, ".tdf");
}

void appendPosition(TextPosition position, std::string& out) {
    out += R"({"line":)";
    out += std::to_string(position.line);
    out += R"(,"character":)";
    out += std::to_string(position.character);
    out += '}';
}

// The same as diagnosticJson(diagnostic).dump(), written straight into out.
void appendDiagnosticJson(const UnitDiagnostic& diagnostic, std::string& out) {
    out += R"({"range":{"start":)";
    appendPosition(diagnostic.range.start, out);
    out += R"(,"end":)";
    appendPosition(diagnostic.range.end, out);
    out += R"(},"severity":)";
    out += std::to_string(severityOf(diagnostic));
    out += R"(,"code":)";
    out += json(diagnostic.code).dump();
    out += R"(,"source":"nirb","message":)";
    out += json(diagnostic.message).dump(-1, ' ', false, json::error_handler_t::replace);
    out += '}';
}

json diagnosticJson(const UnitDiagnostic& diagnostic) {
    return {{"range", toJson(diagnostic.range)},
            {"severity", severityOf(diagnostic)},
            {"code", diagnostic.code},
            {"source", "nirb"},
            {"message", diagnostic.message}};
}

bool overlaps(const TextRange& a, const TextRange& b) {
    auto before = [](TextPosition x, TextPosition y) {
        return x.line < y.line || (x.line == y.line && x.character < y.character);
    };
    return !before(a.end, b.start) && !before(b.end, a.start);
}

} // namespace

LanguageServer::LanguageServer(const core::Catalog& catalog, std::ostream& out, std::ostream& log,
                               std::size_t maxUnitChars)
    : m_checkCatalog(catalog), m_out(out), m_log(log), m_maxUnitChars(maxUnitChars) {}

void LanguageServer::useWeaponCatalog(const core::Catalog& catalog) {
    m_weaponCatalog.emplace(catalog);
}

int LanguageServer::run(std::istream& in) {
    MessageReader reader(in, m_maxUnitChars * 3 + (std::size_t(1) << 20));
    while (true) {
        const IncomingMessage message = reader.next();
        if (message.status == IncomingMessage::Status::End || !handle(message))
            break;
    }
    return exitStatus();
}

bool LanguageServer::handle(const IncomingMessage& message) {
    switch (message.status) {
    case IncomingMessage::Status::End:
        return false;
    case IncomingMessage::Status::Malformed:
        send(errorAnswer(nullptr, error_code::kParseError, "Unreadable message header: " + message.reason));
        return true;
    case IncomingMessage::Status::TooLarge:
        send(errorAnswer(nullptr, error_code::kInvalidRequest, "Message refused: " + message.reason));
        showMessage(kMessageWarning, "nirb: a message was refused: " + message.reason);
        return true;
    case IncomingMessage::Status::Message:
        break;
    }
    try {
        json parsed = json::parse(message.body, nullptr, false);
        if (parsed.is_discarded()) {
            send(errorAnswer(nullptr, error_code::kParseError, "The message is no JSON"));
            return true;
        }
        return handleMessage(parsed);
    } catch (const std::exception& error) {
        // Memory running out while a message is taken in: that message is lost, the session is not.
        send(errorAnswer(nullptr, error_code::kInternalError,
                         std::string("The message was dropped: ") + error.what()));
        return true;
    }
}

bool LanguageServer::handleMessage(const json& message) {
    const bool hasId = message.is_object() && message.contains("id") &&
                       (message["id"].is_number_integer() || message["id"].is_string());
    const json id = hasId ? message["id"] : json(nullptr);
    if (!message.is_object() || message.value("jsonrpc", json()) != "2.0" ||
        (message.contains("id") && !hasId && !message["id"].is_null())) {
        send(errorAnswer(id, error_code::kInvalidRequest, "Not a JSON-RPC 2.0 message"));
        return true;
    }
    if (!message.contains("method")) {
        // An answer to one of the server's own requests (the registration of the file watch).
        if (hasId && (message.contains("result") || message.contains("error")))
            return true;
        send(errorAnswer(id, error_code::kInvalidRequest, "A message without a method"));
        return true;
    }
    if (!message["method"].is_string()) {
        send(errorAnswer(id, error_code::kInvalidRequest, "The method is not a string"));
        return true;
    }
    const std::string method = message["method"].get<std::string>();
    const json params = message.value("params", json::object());
    if (!hasId) {
        if (method == "exit")
            return false;
        try {
            if (m_initialized && !m_shutDown)
                handleNotification(method, params);
        } catch (const std::exception& error) {
            m_log << "nirb --lsp: " << method << " ignored: " << error.what() << "\n";
        }
        return true;
    }
    try {
        if (m_shutDown)
            throw RequestError{error_code::kInvalidRequest, "The server was shut down"};
        if (!m_initialized && method != "initialize")
            throw RequestError{error_code::kServerNotInitialized, "The server is not initialized"};
        send({{"jsonrpc", "2.0"}, {"id", id}, {"result", answerRequest(method, params)}});
    } catch (const RequestError& error) {
        send(errorAnswer(id, error.code, error.message));
    } catch (const json::exception& error) {
        // Parameters that lack what the request needs, or hold it as another type.
        send(errorAnswer(id, error_code::kInvalidParams, error.what()));
    } catch (const std::exception& error) {
        send(errorAnswer(id, error_code::kRequestFailed, error.what()));
    }
    return true;
}

json LanguageServer::answerRequest(const std::string& method, const json& params) {
    if (method == "initialize")
        return initialize(params);
    if (method == "shutdown") {
        m_shutDown = true;
        return nullptr;
    }
    if (method == "textDocument/references")
        return references(params);
    if (method == "textDocument/codeAction")
        return codeActions(params);
    const bool documentRequest = method == "textDocument/hover" || method == "textDocument/completion" ||
                                 method == "textDocument/definition" ||
                                 method == "textDocument/documentSymbol";
    if (!documentRequest)
        throw RequestError{error_code::kMethodNotFound, "Unknown method " + method};
    OpenDocument* document = documentOf(params);
    if (!document || document->refused)
        return method == "textDocument/completion" ? json{{"isIncomplete", false}, {"items", json::array()}}
                                                   : json(nullptr);
    if (method == "textDocument/documentSymbol")
        return document->weapons ? weaponSymbols(document->text) : unitSymbols(document->text);
    const TextPosition at = positionFrom(params.at("position"));
    if (document->weapons) {
        if (!m_weaponCatalog || method == "textDocument/definition")
            return method == "textDocument/completion"
                       ? json{{"isIncomplete", false}, {"items", json::array()}}
                       : json(nullptr);
        return method == "textDocument/hover" ? weaponHover(document->text, at, *m_weaponCatalog)
                                              : weaponCompletion(document->text, at, *m_weaponCatalog);
    }
    const UnitContext context{m_checkCatalog, weaponsOf(*document),
                              document->mod ? document->mod->folder : ""};
    if (method == "textDocument/hover")
        return unitHover(document->text, at, context);
    if (method == "textDocument/completion")
        return unitCompletion(document->text, at, context);
    return unitDefinition(document->text, at, context);
}

json LanguageServer::initialize(const json& params) {
    if (m_initialized)
        throw RequestError{error_code::kInvalidRequest, "The server is already initialized"};
    m_initialized = true;
    const json* watch = nullptr;
    if (params.is_object()) {
        const json::json_pointer pointer("/capabilities/workspace/didChangeWatchedFiles/dynamicRegistration");
        if (params.contains(pointer))
            watch = &params.at(pointer);
    }
    m_watchDynamically = watch && watch->is_boolean() && watch->get<bool>();
    if (params.is_object() && params.contains("initializationOptions") &&
        params["initializationOptions"].is_object())
        m_notes = params["initializationOptions"].value("notes", false);
    return {{"capabilities",
             {{"textDocumentSync",
               {{"openClose", true}, {"change", kSyncIncremental}, {"save", {{"includeText", false}}}}},
              {"hoverProvider", true},
              {"completionProvider", {{"triggerCharacters", json::array({"="})}}},
              {"definitionProvider", true},
              {"referencesProvider", true},
              {"codeActionProvider", {{"codeActionKinds", json::array({"quickfix"})}}},
              {"documentSymbolProvider", true}}},
            {"serverInfo", {{"name", "nirb"}, {"version", "1.0"}}}};
}

void LanguageServer::handleNotification(const std::string& method, const json& params) {
    if (method == "initialized") {
        // The mod's weapon files are watched by the client: a weapon added or renamed there changes what
        // the open units may name.
        if (m_watchDynamically) {
            const json watcher = {{"globPattern", "**/*.{tdf,TDF,Tdf}"}};
            const json configWatcher = {{"globPattern", "**/" + std::string(core::kCheckConfigName)}};
            send({{"jsonrpc", "2.0"},
                  {"id", "nirb-" + std::to_string(m_nextRequest++)},
                  {"method", "client/registerCapability"},
                  {"params",
                   {{"registrations",
                     json::array(
                         {{{"id", "nirb-weapon-files"},
                           {"method", "workspace/didChangeWatchedFiles"},
                           {"registerOptions", {{"watchers", json::array({watcher, configWatcher})}}}}})}}}});
        }
    } else if (method == "textDocument/didOpen") {
        opened(params);
    } else if (method == "textDocument/didChange") {
        changed(params);
    } else if (method == "textDocument/didClose") {
        const std::string uri = params.at("textDocument").at("uri").get<std::string>();
        if (m_documents.erase(uri) > 0)
            send({{"jsonrpc", "2.0"},
                  {"method", "textDocument/publishDiagnostics"},
                  {"params", {{"uri", uri}, {"diagnostics", json::array()}}}});
    } else if (method == "textDocument/didSave") {
        const OpenDocument* document = documentOf(params);
        if (document && document->weapons && !document->path.empty())
            weaponFilesChanged({document->path});
    } else if (method == "workspace/didChangeWatchedFiles") {
        std::vector<std::string> paths;
        for (const json& change : params.at("changes")) {
            const auto path = pathOfUri(change.at("uri").get<std::string>());
            if (path && isWeaponPath(*path))
                paths.push_back(*path);
            else if (path && std::filesystem::path(*path).filename() == core::kCheckConfigName)
                checkConfigChanged(*path);
        }
        if (!paths.empty())
            weaponFilesChanged(paths);
    }
}

void LanguageServer::opened(const json& params) {
    const json& item = params.at("textDocument");
    OpenDocument document;
    document.uri = item.at("uri").get<std::string>();
    document.path = pathOfUri(document.uri).value_or(std::string());
    document.weapons = document.path.empty() ? item.value("languageId", std::string()) == "tdf"
                                             : isWeaponPath(document.path);
    document.version = item.value("version", std::int64_t(0));
    document.text.assign(utf16FromUtf8(item.at("text").get<std::string>()));
    if (!document.path.empty() && !document.weapons)
        document.mod = core::modOfUnit(document.path);
    OpenDocument& stored = m_documents[document.uri] = std::move(document);
    publishDiagnostics(stored);
}

void LanguageServer::changed(const json& params) {
    OpenDocument* document = documentOf(params);
    if (!document)
        return;
    // A keystroke changes one row line: only that row is checked again. Anything else (lines added or
    // removed, a brace, a header) has the whole unit read and checked again.
    bool whole = !document->diagnosis || document->refused;
    // Read whole before the first is applied: a change the server cannot read leaves the text as it was.
    struct Change {
        std::optional<TextRange> range;
        std::u16string text;
    };
    std::vector<Change> changes;
    for (const json& change : params.at("contentChanges")) {
        changes.push_back({change.contains("range") ? std::optional<TextRange>(rangeFrom(change.at("range")))
                                                    : std::nullopt,
                           utf16FromUtf8(change.at("text").get<std::string>())});
    }
    // A refused document's text is not held: only a whole new text is taken, and checked if it is small
    // enough now.
    bool holdsText = !document->refused;
    for (const Change& change : changes) {
        if (!change.range) {
            document->text.assign(change.text);
            whole = holdsText = true;
            continue;
        }
        if (!holdsText)
            continue;
        const TextRange& range = *change.range;
        const bool oneLine =
            range.start.line == range.end.line && change.text.find_first_of(u"\r\n") == std::u16string::npos;
        const std::u16string lineBefore(oneLine && !whole ? document->text.line(range.start.line)
                                                          : std::u16string_view());
        document->text.replace(range, change.text);
        if (!whole && (!oneLine || document->text.text().size() > m_maxUnitChars ||
                       !document->diagnosis->rowLineChanged(range.start.line, lineBefore,
                                                            document->text.line(range.start.line))))
            whole = true;
    }
    document->version = params.at("textDocument").value("version", document->version);
    if (!holdsText)
        return;
    if (whole)
        publishDiagnostics(*document);
    else
        sendDiagnostics(*document);
}

void LanguageServer::weaponFilesChanged(const std::vector<std::string>& paths) {
    bool forgot = false;
    for (const std::string& path : paths) {
        const std::optional<core::UnitMod> mod = modOfWeaponFile(path);
        forgot |= mod ? m_mods.erase(mod->folder) > 0 : false;
        if (!mod) {
            forgot |= !m_mods.empty();
            m_mods.clear();
        }
    }
    for (auto& [uri, document] : m_documents) {
        // An open weapon file of the mod may now define a weapon another file defines too, or no longer.
        const bool weaponFile = document.weapons && !document.refused && document.earlierWeaponFiles &&
                                std::find(paths.begin(), paths.end(), document.path) == paths.end();
        if (weaponFile ||
            (forgot && !document.weapons && document.mod && !m_mods.contains(document.mod->folder)))
            publishDiagnostics(document);
    }
}

LanguageServer::OpenDocument* LanguageServer::documentOf(const json& params) {
    const auto found = m_documents.find(params.at("textDocument").at("uri").get<std::string>());
    return found == m_documents.end() ? nullptr : &found->second;
}

bool LanguageServer::refuseIfTooLarge(OpenDocument& document) {
    if (document.text.text().size() <= m_maxUnitChars) {
        document.refused = false;
        return false;
    }
    if (!document.refused) {
        showMessage(kMessageWarning, "nirb: " + (document.path.empty() ? document.uri : document.path) +
                                         " is larger than " + std::to_string(m_maxUnitChars) +
                                         " bytes, the largest unit file there can be; it is not checked.");
    }
    document.refused = true;
    // The text is not kept: a file that large is refused rather than held.
    document.text.assign({});
    return true;
}

void LanguageServer::publishDiagnostics(OpenDocument& document) {
    document.diagnosis.reset();
    document.config = configOf(document);
    const bool skipped = document.config && !document.path.empty() && document.config->skips(document.path);
    document.earlierWeaponFiles.reset();
    if (document.weapons && !document.path.empty() && !document.refused)
        document.earlierWeaponFiles = earlierWeaponFiles(document.path);
    if (!refuseIfTooLarge(document) && !document.weapons && !skipped) {
        const ModWeaponIndex* weapons = weaponsOf(document);
        document.diagnosis = std::make_unique<UnitDiagnosis>(
            m_checkCatalog, weapons ? &weapons->weapons : nullptr, document.config);
        document.diagnosis->checkAll(document.text);
    }
    sendDiagnostics(document);
}

void LanguageServer::sendDiagnostics(OpenDocument& document) {
    document.weaponProblems.clear();
    const bool skipped = document.config && !document.path.empty() && document.config->skips(document.path);
    if (document.weapons && !document.refused && !document.diagnosis && !skipped)
        document.weaponProblems = weaponDiagnostics(
            document.text, m_weaponCatalog ? &*m_weaponCatalog : nullptr, m_notes,
            document.path.empty() ? document.uri : std::filesystem::path(document.path).filename().string(),
            document.config, document.earlierWeaponFiles ? &*document.earlierWeaponFiles : nullptr);
    std::vector<UnitDiagnostic>& diagnostics = document.diagnosis
                                                   ? document.diagnosis->diagnostics(document.text, m_notes)
                                                   : document.weaponProblems;
    // A large unit may have thousands of problems: the message is written as text rather than made as a
    // tree of JSON values first, each text escaped by the JSON library once and kept while it stays.
    std::size_t size = 256;
    for (UnitDiagnostic& diagnostic : diagnostics) {
        if (diagnostic.sentJson.empty())
            appendDiagnosticJson(diagnostic, diagnostic.sentJson);
        size += diagnostic.sentJson.size() + 1;
    }
    std::string message;
    message.reserve(size);
    message += R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"uri":)";
    message += json(document.uri).dump();
    message += R"(,"version":)";
    message += std::to_string(document.version);
    message += R"(,"diagnostics":[)";
    for (std::size_t i = 0; i < diagnostics.size(); ++i) {
        if (i > 0)
            message += ',';
        message += diagnostics[i].sentJson;
    }
    message += "]}}";
    writeMessageBody(m_out, message);
}

const ModWeaponIndex* LanguageServer::weaponsOf(const OpenDocument& document) {
    if (!document.mod)
        return nullptr;
    std::unique_ptr<ModWeaponIndex>& index = m_mods[document.mod->folder];
    if (!index) {
        index = std::make_unique<ModWeaponIndex>(readModWeaponIndex(*document.mod));
        for (const core::UnreadablePath& failure : index->weapons.unreadable)
            m_log << "nirb --lsp: cannot read '" << failure.path << "': " << failure.error.message() << "\n";
    }
    return index.get();
}

const core::CheckConfig* LanguageServer::configOf(const OpenDocument& document) {
    if (document.path.empty())
        return nullptr;
    const std::optional<std::string> path = core::findCheckConfig(document.path);
    if (!path)
        return nullptr;
    const auto known = m_configs.find(*path);
    if (known != m_configs.end())
        return known->second.get();
    std::unique_ptr<core::CheckConfig>& config = m_configs[*path];
    std::variant<core::CheckConfig, core::CheckConfigError> read = core::readCheckConfig(*path);
    if (auto* error = std::get_if<core::CheckConfigError>(&read)) {
        // The check does not run on a guess at what the mod meant: its findings are shown as if it had no
        // rules of its own, and the user is told why.
        showMessage(kMessageWarning, "nirb: " + error->path + ":" + std::to_string(error->line) + ":" +
                                         std::to_string(error->column) + ": " + error->message +
                                         " (the mod's rules are not applied)");
        return nullptr;
    }
    config = std::make_unique<core::CheckConfig>(std::move(std::get<core::CheckConfig>(read)));
    return config.get();
}

void LanguageServer::checkConfigChanged(const std::string& path) {
    // A file added or removed changes which one is nearest, so every open file looks again.
    m_configs.erase(path);
    for (auto& [uri, document] : m_documents) {
        if (document.refused)
            document.config = configOf(document); // its text is not held, so there is nothing to check
        else
            publishDiagnostics(document);
    }
    // Rules no open file refers to any more are read again when one does.
    std::erase_if(m_configs, [&](const auto& entry) {
        return std::none_of(m_documents.begin(), m_documents.end(),
                            [&](const auto& open) { return open.second.config == entry.second.get(); }) &&
               entry.second != nullptr;
    });
}

core::ModWeaponCheck LanguageServer::earlierWeaponFiles(const std::string& path) {
    // The client's text of a file it holds open, else the file's.
    return core::weaponFilesBefore(path, [this](const std::string& other) -> std::optional<std::string> {
        const std::optional<DocumentText> text = unitText(other);
        return text ? std::optional<std::string>(codePageBytes(text->text())) : std::nullopt;
    });
}

std::optional<DocumentText> LanguageServer::unitText(const std::string& path) {
    for (const auto& [uri, document] : m_documents) {
        if (document.path == path)
            return document.refused ? std::nullopt : std::optional<DocumentText>(document.text);
    }
    const core::FileBytes file = core::readWholeFile(path, m_maxUnitChars);
    if (file.error)
        return std::nullopt;
    return DocumentText(core::decodeCodePage(file.bytes));
}

json LanguageServer::references(const json& params) {
    OpenDocument* document = documentOf(params);
    if (!document || !document->weapons || document->path.empty())
        return nullptr;
    const std::optional<WeaponHeading> heading =
        weaponHeadingAt(document->text, positionFrom(params.at("position")));
    const std::optional<core::UnitMod> mod = modOfWeaponFile(document->path);
    if (!heading || !mod)
        return nullptr;
    const std::u16string weapon = core::foldedName(heading->name);
    json locations = json::array();
    if (params.contains("context") && params["context"].value("includeDeclaration", false)) {
        locations.push_back(
            location(document->uri, {{heading->line, heading->column},
                                     {heading->line, heading->column + heading->name.size()}}));
    }
    for (const std::string& path : core::listFilesBelow(mod->folder, ".fbi").files) {
        const std::optional<DocumentText> unit = unitText(path);
        if (!unit)
            continue;
        for (std::size_t line = 0; line < unit->lineCount(); ++line) {
            const std::u16string_view text = unit->line(line);
            const RowSpans spans = rowSpans(text);
            if (!spans.hasEquals)
                continue;
            const core::FieldName name =
                core::classifyFieldName(text.substr(spans.nameBegin, spans.nameEnd - spans.nameBegin));
            if (name.choice == core::ChoiceKind::None ||
                core::foldedName(text.substr(spans.valueBegin, spans.valueEnd - spans.valueBegin)) != weapon)
                continue;
            locations.push_back(
                location(uriOfPath(path), {{line, spans.valueBegin}, {line, spans.valueEnd}}));
        }
    }
    return locations;
}

json LanguageServer::codeActions(const json& params) {
    json actions = json::array();
    OpenDocument* document = documentOf(params);
    if (!document)
        return actions;
    const TextRange asked = rangeFrom(params.at("range"));
    for (const UnitDiagnostic& diagnostic : document->diagnostics()) {
        if (!diagnostic.replacement || !overlaps(diagnostic.range, asked))
            continue;
        const std::string name = utf8(*diagnostic.replacement);
        json edit = {{"range", toJson(diagnostic.range)}, {"newText", name}};
        actions.push_back({{"title", "Change to '" + name + "'"},
                           {"kind", "quickfix"},
                           {"isPreferred", true},
                           {"diagnostics", json::array({diagnosticJson(diagnostic)})},
                           {"edit", {{"changes", {{document->uri, json::array({std::move(edit)})}}}}}});
    }
    return actions;
}

void LanguageServer::send(const json& message) {
    writeMessage(m_out, message);
}

void LanguageServer::showMessage(int type, const std::string& text) {
    send({{"jsonrpc", "2.0"},
          {"method", "window/showMessage"},
          {"params", {{"type", type}, {"message", text}}}});
}

} // namespace nirb::lsp
