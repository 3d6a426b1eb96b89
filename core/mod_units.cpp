#include "core/mod_units.h"

#include "core/code_page.h"
#include "core/field_name.h"
#include "core/field_suggester.h"
#include "core/parallel_indexes.h"
#include "core/unit_checker.h"
#include "core/unit_file.h"
#include "core/unit_mod.h"
#include "core/weapons_by_folder.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace nirb::core {

namespace {

// The character of a byte, with the ASCII bytes of nearly every name and value answered here.
char16_t decodedChar(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    return code < 0x80 ? char16_t(code) : decodeByte(code);
}

// The same in small letters, as foldCase gives it.
char16_t foldedChar(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x80)
        return code >= 'A' && code <= 'Z' ? char16_t(code + 0x20) : char16_t(code);
    return foldLetterCase(decodeByte(code));
}

// The first four characters of a name as one number that sorts as the name does, but for names whose first
// four characters tie (or hold a character 0), which the names themselves then order.
std::uint64_t sortPrefix(std::u16string_view name) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 4; ++i)
        prefix = (prefix << 16) | (i < name.size() ? name[i] : 0);
    return prefix;
}

// bytes decoded into out (folded into small letters when fold is set); returns the characters written. A
// piece of plain ASCII, as nearly every name and value is, goes in loops without branches, which the
// compiler does many bytes at a time.
std::size_t decodePiece(std::string_view bytes, char16_t* out, bool fold) {
    unsigned char high = 0;
    for (const char byte : bytes)
        high |= static_cast<unsigned char>(byte);
    if (high >= 0x80) {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            out[i] = fold ? foldedChar(bytes[i]) : decodedChar(bytes[i]);
    } else if (fold) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto code = static_cast<unsigned char>(bytes[i]);
            out[i] = static_cast<char16_t>(code + (static_cast<unsigned char>(code - 'A') < 26 ? 0x20 : 0));
        }
    } else {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            out[i] = static_cast<unsigned char>(bytes[i]);
    }
    return bytes.size();
}

} // namespace

void UnitFields::assign(const std::vector<RowBytes>& rows) {
    m_text.clear();
    m_entries.clear();
    std::size_t length = 0;
    for (const RowBytes& row : rows)
        length += row.name.size() + row.value.size();
    m_text.resize(length);
    m_entries.reserve(rows.size());
    char16_t* out = m_text.data();
    std::size_t at = 0;
    for (const RowBytes& row : rows) {
        const std::string_view name = trimBlanks(row.name);
        Entry entry;
        entry.nameBegin = static_cast<std::uint32_t>(at);
        entry.nameLength = static_cast<std::uint32_t>(name.size());
        at += decodePiece(name, out + at, true);
        entry.valueBegin = static_cast<std::uint32_t>(at);
        entry.valueLength = static_cast<std::uint32_t>(row.value.size());
        at += decodePiece(row.value, out + at, false);
        m_entries.push_back(entry);
    }
    m_text.resize(at);
    // Sorted by name, the first row of each name kept: a later row of the same name is not the one a change
    // sets. Rows come in file order, so their text's place tells the first of a name; a plain sort on both
    // needs no buffer, unlike a stable one. Most names differ in their first four characters, which sort as
    // one number.
    std::vector<std::pair<std::uint64_t, Entry>> keyed;
    keyed.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        keyed.emplace_back(sortPrefix(nameOf(entry)), entry);
    std::sort(keyed.begin(), keyed.end(), [this](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        const int order = nameOf(a.second).compare(nameOf(b.second));
        return order != 0 ? order < 0 : a.second.nameBegin < b.second.nameBegin;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        m_entries[i] = keyed[i].second;
    m_entries.erase(std::unique(m_entries.begin(), m_entries.end(),
                                [this](const Entry& a, const Entry& b) { return nameOf(a) == nameOf(b); }),
                    m_entries.end());
    m_entries.shrink_to_fit();
    m_nameBits.reset();
    for (const Entry& entry : m_entries)
        m_nameBits.set(nameBit(nameOf(entry)));
}

std::size_t UnitFields::nameBit(std::u16string_view folded) {
    std::uint32_t hash = 2166136261u; // FNV-1a: cheap, and names that differ in one digit land apart
    for (const char16_t c : folded) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash % 256;
}

std::optional<std::u16string_view> UnitFields::find(std::u16string_view name) const {
    return findFolded(foldedName(trimBlanks(name)));
}

std::optional<std::u16string_view> UnitFields::findFolded(std::u16string_view folded) const {
    if (!m_nameBits.test(nameBit(folded)))
        return std::nullopt;
    const auto found =
        std::lower_bound(m_entries.begin(), m_entries.end(), folded,
                         [this](const Entry& entry, std::u16string_view key) { return nameOf(entry) < key; });
    if (found == m_entries.end() || nameOf(*found) != folded)
        return std::nullopt;
    return std::u16string_view(m_text).substr(found->valueBegin, found->valueLength);
}

ModUnitReader::ModUnitReader(CheckCatalog& catalog) : m_catalog(catalog) {}

ModUnitReader::~ModUnitReader() = default;

UnitChecker& ModUnitReader::checkerFor(const ModWeapons* weapons) {
    auto found = m_checkers.find(weapons);
    if (found == m_checkers.end())
        found = m_checkers.emplace(weapons, std::make_unique<UnitChecker>(m_catalog, weapons)).first;
    return *found->second;
}

ModUnit ModUnitReader::read(std::string path, std::string_view bytes, const ModWeapons* weapons) {
    ModUnit unit;
    readUnitRowBytes(bytes, m_unit);
    // The unit's own rows: not in a sub-section, not after the brace that closes the unit, not commented
    // out. Sections come in file order.
    m_ownRows.clear();
    const std::size_t ownEnd = std::min(m_unit.content.rowsBeforeUnitEnd, m_unit.rows.size());
    auto section = m_unit.content.sections.begin();
    for (std::size_t row = 0; row < ownEnd; ++row) {
        while (section != m_unit.content.sections.end() && section->firstRow + section->rowCount <= row)
            ++section;
        if (section != m_unit.content.sections.end() && section->firstRow <= row)
            continue;
        if (!trimBlanks(m_unit.rows[row].name).starts_with("//"))
            m_ownRows.push_back(m_unit.rows[row]);
    }
    unit.fields.assign(m_ownRows);
    // Shown in a list, where "Name = Scout ;" is Scout.
    unit.name = std::u16string(trimBlanks(unit.fields.findFolded(u"name").value_or(std::u16string_view())));
    unit.description =
        std::u16string(trimBlanks(unit.fields.findFolded(u"description").value_or(std::u16string_view())));

    UnitChecker& checker = checkerFor(weapons);
    checker.check(m_unit);
    unit.problemCount = checker.problemCount();
    unit.identity = identityOf(bytes);
    const std::size_t slash = path.rfind('/');
    unit.fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    unit.path = std::move(path);
    return unit;
}

std::error_code ModUnitReader::readFile(const std::string& path, const ModWeapons* weapons, ModUnit& unit) {
    if (const std::error_code error = m_file.read(path))
        return error;
    unit = read(path, m_file.bytes(), weapons);
    return {};
}

ModUnit readModUnit(std::string path, std::string_view bytes, CheckCatalog& catalog,
                    const ModWeapons* weapons) {
    ModUnitReader reader(catalog);
    return reader.read(std::move(path), bytes, weapons);
}

namespace {

// The files of a listing read by several threads at once, each with a reader of its own; what they read is
// taken in the listing's order, so that progress, cancelling and the result do not depend on which thread
// was quicker.
class ParallelModRead {
public:
    ParallelModRead(const std::vector<std::string>& files, const std::vector<const ModWeapons*>& weapons,
                    const ModReadControl& control)
        : m_files(files), m_weapons(weapons), m_control(control), m_slots(files.size()) {}

    // Reads the file at index with reader; false once the reading stops.
    bool read(ModUnitReader& reader, std::size_t index) {
        if (m_stopped.load(std::memory_order_relaxed) ||
            (m_control.cancel && m_control.cancel->load(std::memory_order_relaxed)))
            return false;
        Slot slot;
        slot.error = reader.readFile(m_files[index], m_weapons[index], slot.unit);
        slot.ready = true;
        take(index, std::move(slot));
        return true;
    }

    // The files taken in order, up to the first one not read.
    std::size_t taken() const { return m_taken; }
    bool cancelled() const { return m_cancelled; }
    ModUnit& unit(std::size_t index) { return m_slots[index].unit; }
    const std::error_code& error(std::size_t index) const { return m_slots[index].error; }

private:
    struct Slot {
        ModUnit unit;
        std::error_code error;
        bool ready = false;
    };

    void take(std::size_t index, Slot slot) {
        const std::lock_guard lock(m_mutex);
        m_slots[index] = std::move(slot);
        while (!m_cancelled && m_taken < m_slots.size() && m_slots[m_taken].ready) {
            ++m_taken;
            if (m_control.progress)
                m_control.progress(m_taken, m_slots.size());
            // As one reader would: a stop after the last file stops nothing.
            if (m_taken < m_slots.size() && m_control.cancel && m_control.cancel->load()) {
                m_cancelled = true;
                m_stopped.store(true, std::memory_order_relaxed);
            }
        }
    }

    const std::vector<std::string>& m_files;
    const std::vector<const ModWeapons*>& m_weapons;
    const ModReadControl& m_control;
    std::vector<Slot> m_slots;
    std::atomic<bool> m_stopped = false;
    std::mutex m_mutex;
    std::size_t m_taken = 0; // under m_mutex
    bool m_cancelled = false;
};

} // namespace

ModUnits readModUnits(const std::string& folder, CheckCatalog& catalog, const ModReadControl& control) {
    ModUnits result;
    FileListing listing = listFilesBelow(folder, ".fbi");
    result.unreadable = std::move(listing.unreadable);
    WeaponsByFolder weapons;
    std::vector<const ModWeapons*> weaponsOfFile;
    weaponsOfFile.reserve(listing.files.size());
    for (const std::string& path : listing.files) {
        if (control.cancel && control.cancel->load(std::memory_order_relaxed)) {
            result.cancelled = true;
            return result;
        }
        weaponsOfFile.push_back(weapons.weaponsFor(path));
    }

    ParallelModRead read(listing.files, weaponsOfFile, control);
    {
        // Files one at a time, in the listing's order as far as can be, for the progress to move evenly.
        constexpr std::size_t kFilesAtATime = 1;
        const std::size_t threads = threadsFor(listing.files.size(), control.threads, kFilesAtATime);
        // Each further thread checks against a catalog of its own: a catalog keeps the answers it found.
        std::vector<std::unique_ptr<CheckCatalog>> catalogs;
        std::vector<std::unique_ptr<ModUnitReader>> readers;
        readers.push_back(std::make_unique<ModUnitReader>(catalog));
        for (std::size_t k = 1; k < threads; ++k) {
            catalogs.push_back(std::make_unique<CheckCatalog>(catalog.catalog()));
            readers.push_back(std::make_unique<ModUnitReader>(*catalogs.back()));
        }
        forEachIndex(
            listing.files.size(), threads, kFilesAtATime,
            [&](std::size_t worker, std::size_t index) { return read.read(*readers[worker], index); });
    }

    result.cancelled =
        read.cancelled() || (control.cancel && control.cancel->load() && read.taken() < listing.files.size());
    result.units.reserve(read.taken());
    for (std::size_t i = 0; i < read.taken(); ++i) {
        if (read.error(i)) {
            result.unreadable.push_back({std::move(listing.files[i]), read.error(i)});
        } else {
            weapons.used(weaponsOfFile[i], result.unreadable);
            result.units.push_back(std::move(read.unit(i)));
        }
    }
    result.weaponNames = weapons.weaponNames();
    return result;
}

} // namespace nirb::core
