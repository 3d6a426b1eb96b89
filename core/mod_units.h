#pragma once

#include "core/file_listing.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nirb::core {

class CheckCatalog;
class ModWeapons;

// What a file's bytes were when they were read: a write only replaces a file that still holds them, so that
// a change made on disk since (a checkout, another tool) is never lost.
struct FileIdentity {
    std::uint64_t size = 0;
    std::uint64_t hash = 0;

    bool operator==(const FileIdentity&) const = default;
};
FileIdentity identityOf(std::string_view bytes);

// The fields a unit sets at its own level, each once: the first live row of each name (not commented out,
// not in a sub-section, not after the brace that closes the unit), the rows applyFieldChanges would set.
// Names are kept in small letters without the blanks around them, in one block of text per unit rather than
// a string per row, since a mod of 20,000 units holds millions of rows.
class UnitFields {
public:
    UnitFields() = default;
    // rows: (name as the unit writes it, value), in file order.
    void assign(const std::vector<std::pair<std::u16string_view, std::u16string_view>>& rows);

    // The value of the field called name (any letter case, blanks around it ignored), or nothing when the
    // unit does not set it.
    std::optional<std::u16string_view> find(std::u16string_view name) const;
    // The same for a name already without blanks around it and in small letters (foldedName).
    std::optional<std::u16string_view> findFolded(std::u16string_view folded) const;
    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        std::uint32_t nameBegin = 0;
        std::uint32_t nameLength = 0;
        std::uint32_t valueBegin = 0;
        std::uint32_t valueLength = 0;
    };
    std::u16string_view nameOf(const Entry& entry) const {
        return std::u16string_view(m_text).substr(entry.nameBegin, entry.nameLength);
    }
    std::u16string m_text;
    std::vector<Entry> m_entries; // by name
};

// One unit of a mod as its list and its table show it.
struct ModUnit {
    std::string path;
    std::string fileName;
    std::u16string name;        // the value of "Name" without blanks around it, empty when the unit has none
    std::u16string description; // the value of "Description", the same way
    std::size_t problemCount = 0;
    UnitFields fields;
    FileIdentity identity;
};

// A unit file's bytes read into its summary; path names it. Checks against catalog, and against weapons
// when the unit's mod is known (nullptr: not known).
ModUnit readModUnit(std::string path, std::string_view bytes, CheckCatalog& catalog,
                    const ModWeapons* weapons);

struct ModUnits {
    std::vector<ModUnit> units;             // in the listing's order
    std::vector<UnreadablePath> unreadable; // files, folders and weapon files that could not be read
    // The weapon names of the mods the units belong to, each once (any letter case), sorted.
    std::vector<std::u16string> weaponNames;
    bool cancelled = false;
};

// How a reading of a mod reports and is stopped from another thread.
struct ModReadControl {
    // Called after each file with the number of files read and their total.
    std::function<void(std::size_t done, std::size_t total)> progress;
    // Set from another thread to stop: the units read so far come back, with cancelled set.
    const std::atomic<bool>* cancel = nullptr;
};

// Every unit file ("*.fbi", any letter case) below folder, each read by readModUnit, in the listing's order.
// catalog is used by this call alone, so a reading on a worker thread takes a catalog of its own.
ModUnits readModUnits(const std::string& folder, CheckCatalog& catalog, const ModReadControl& control = {});

} // namespace nirb::core
