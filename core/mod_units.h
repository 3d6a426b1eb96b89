#pragma once

#include "core/disk_stamp.h"
#include "core/file_listing.h"
#include "core/file_reader.h"
#include "core/unit_file.h"

#include <atomic>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace nirb::core {

class CheckCatalog;
class ModWeapons;
class UnitChecker;

// The fields a unit sets at its own level, each once: the first live row of each name (not commented out,
// not in a sub-section, not after the brace that closes the unit), the rows applyFieldChanges would set.
// Names are kept in small letters without the blanks around them, in one block of text per unit rather than
// a string per row, since a mod of 20,000 units holds millions of rows.
class UnitFields {
public:
    UnitFields() = default;
    // rows: the unit's own live rows as its file's bytes hold them, in file order; each is decoded here,
    // straight into the one block.
    void assign(const std::vector<RowBytes>& rows);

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
    // One bit per name set, at a place its letters decide: a name whose bit is clear is not set, without a
    // search. The firepower asks every unit for all its weapon slots, of which a unit sets a few.
    static std::size_t nameBit(std::u16string_view folded);
    std::u16string m_text;
    std::vector<Entry> m_entries; // by name
    std::bitset<256> m_nameBits;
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

// Reads unit files into their summaries one after another, keeping its room (the rows of a unit, a checker
// for each mod) from one unit to the next: a mod holds thousands of units, and making that room afresh for
// each was a good part of reading one. Not for use by two threads at once.
class ModUnitReader {
public:
    // catalog must outlive the reader, and the weapons given to read() too.
    explicit ModUnitReader(CheckCatalog& catalog);
    ~ModUnitReader();
    ModUnitReader(const ModUnitReader&) = delete;
    ModUnitReader& operator=(const ModUnitReader&) = delete;

    // A unit file's bytes read into its summary; path names it. Checks against the catalog, and against
    // weapons when the unit's mod is known (nullptr: not known).
    ModUnit read(std::string path, std::string_view bytes, const ModWeapons* weapons);
    // The file at path read and summarised; its reason when it cannot be read.
    std::error_code readFile(const std::string& path, const ModWeapons* weapons, ModUnit& unit);

private:
    UnitChecker& checkerFor(const ModWeapons* weapons);

    CheckCatalog& m_catalog;
    std::map<const ModWeapons*, std::unique_ptr<UnitChecker>> m_checkers;
    FileReader m_file;
    UnitFileBytes m_unit;
    std::vector<RowBytes> m_ownRows;
};

// A unit file's bytes read into its summary, as ModUnitReader::read.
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
    // Called with the number of files read and their total as each file is done, in the listing's order:
    // done counts up by one from call to call, whichever thread read the file (calls never overlap, but
    // they may come from any thread of the reading).
    std::function<void(std::size_t done, std::size_t total)> progress;
    // Set from another thread, or from progress, to stop: the units read up to the last progress call come
    // back, with cancelled set.
    const std::atomic<bool>* cancel = nullptr;
    // How many threads read files, the calling one among them; each further one checks against a catalog
    // of its own.
    std::size_t threads = 2;
};

// Every unit file ("*.fbi", any letter case) below folder, each read by ModUnitReader, in the listing's
// order whatever the number of threads. catalog is used by the calling thread alone, so a reading on a
// worker thread takes a catalog of its own.
ModUnits readModUnits(const std::string& folder, CheckCatalog& catalog, const ModReadControl& control = {});

} // namespace nirb::core
