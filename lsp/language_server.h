#pragma once

#include "core/catalog.h"
#include "core/check_config.h"
#include "core/unit_checker.h"
#include "core/unit_mod.h"
#include "core/weapon_checker.h"
#include "lsp/document_text.h"
#include "lsp/message_channel.h"
#include "lsp/unit_analysis.h"
#include "lsp/weapon_index.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace nirb::lsp {

// The largest unit file the window opens: 32,766 rows, each as long as a line may be, with its line end. A
// larger text is refused here the same way, before it is read into rows; a message longer than such a
// text in UTF-8 (three bytes a character at most) with room for the rest is not even held.
inline constexpr std::size_t kMaxUnitChars = std::size_t(32766) * (core::kMaxLineLength + 2);

// The language server for unit files (*.fbi) and weapon files (*.tdf): the window's checks, help,
// completion and weapon look-ups answered over the protocol, one message at a time.
class LanguageServer {
public:
    // catalog must outlive the server; answers go to out, and what the client should not see to log. A text
    // longer than maxUnitChars is refused (smaller only in tests).
    LanguageServer(const core::Catalog& catalog, std::ostream& out, std::ostream& log,
                   std::size_t maxUnitChars = kMaxUnitChars);

    // The weapon catalog (catalog must outlive the server): without one, a weapon file's keys are neither
    // checked nor explained nor completed.
    void useWeaponCatalog(const core::Catalog& catalog);

    // Answers messages from in until the client says exit or the stream ends. Returns the exit status:
    // 0 after a shutdown request, 1 otherwise.
    int run(std::istream& in);
    // One framed message; false once the client said exit.
    bool handle(const IncomingMessage& message);
    int exitStatus() const { return m_shutDown ? 0 : 1; }

private:
    struct OpenDocument {
        std::string uri;
        std::string path;     // empty for a document that is no local file
        bool weapons = false; // a weapon file (*.tdf), else a unit
        DocumentText text;
        std::int64_t version = 0;
        bool refused = false; // larger than any unit: neither read nor checked
        std::optional<core::UnitMod> mod;
        // The mod's own rules (nirb-check.cfg above the file) as they were when the file was last checked
        // whole; nullptr without any.
        const core::CheckConfig* config = nullptr;
        std::unique_ptr<UnitDiagnosis> diagnosis;   // a unit's problems, kept from change to change
        std::vector<UnitDiagnostic> weaponProblems; // a weapon file's problems, as last published
        // A weapon file's: the weapons of the mod's files read before it (as the command line orders them),
        // against which its weapon names and IDs are checked for being defined twice.
        std::optional<core::ModWeaponCheck> earlierWeaponFiles;

        // The problems as last published.
        const std::vector<UnitDiagnostic>& diagnostics() const {
            return diagnosis ? diagnosis->lastDiagnostics() : weaponProblems;
        }
    };

    bool handleMessage(const nlohmann::json& message);
    nlohmann::json answerRequest(const std::string& method, const nlohmann::json& params);
    void handleNotification(const std::string& method, const nlohmann::json& params);

    nlohmann::json initialize(const nlohmann::json& params);
    void opened(const nlohmann::json& params);
    void changed(const nlohmann::json& params);
    void weaponFilesChanged(const std::vector<std::string>& paths);
    nlohmann::json references(const nlohmann::json& params);
    nlohmann::json codeActions(const nlohmann::json& params);

    OpenDocument* documentOf(const nlohmann::json& params);
    // Checks the whole document again and sends its problems.
    void publishDiagnostics(OpenDocument& document);
    // Sends the problems the document's diagnosis holds.
    void sendDiagnostics(OpenDocument& document);
    // Whether the document is too large to take in; a refused one is told to the user once.
    bool refuseIfTooLarge(OpenDocument& document);
    const ModWeaponIndex* weaponsOf(const OpenDocument& document);
    // The weapons of the mod's weapon files that come before the weapon file at path.
    core::ModWeaponCheck earlierWeaponFiles(const std::string& path);
    // The rules of the nearest nirb-check.cfg above the document's file, read once until it changes; nullptr
    // when there is none or it cannot be read (said to the user once).
    const core::CheckConfig* configOf(const OpenDocument& document);
    // A nirb-check.cfg was changed, added or removed: every open file is checked again under it.
    void checkConfigChanged(const std::string& path);
    // The text of a unit file: the client's when it is open there, else the file's.
    std::optional<DocumentText> unitText(const std::string& path);

    void send(const nlohmann::json& message);
    void showMessage(int type, const std::string& text);

    core::CheckCatalog m_checkCatalog;
    std::optional<core::WeaponCheckCatalog> m_weaponCatalog;
    std::ostream& m_out;
    std::ostream& m_log;
    std::map<std::string, OpenDocument> m_documents;               // by URI
    std::map<std::string, std::unique_ptr<ModWeaponIndex>> m_mods; // by the mod's folder
    std::map<std::string, std::unique_ptr<core::CheckConfig>>
        m_configs; // by the file's path; nullptr: unreadable
    std::size_t m_maxUnitChars;
    bool m_initialized = false;
    bool m_shutDown = false;
    bool m_watchDynamically = false;
    bool m_notes = false; // the client's initializationOptions {"notes": true}
    int m_nextRequest = 1;
};

} // namespace nirb::lsp
