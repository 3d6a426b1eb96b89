/*
 * Gathers the names a mod defines in its features, gamedata, objects3d and unitpics folders, and
 * checks a unit's reference fields against them. modRootOf finds the root from a unit's path, and
 * readModReferences fills a ModReferences from that root. For each reference field, unitReferences
 * picks the first row at the unit's own level that holds "=", locates that row's line in the file
 * bytes, and hands the rows to referencesOf. referencesOf reports values the mod lacks, only for
 * sets whose folder or file was read, and records the unit's name and number as identities. Names
 * on both sides are compared as referenceKey gives them.
 */
#include "core/mod_references.h"

#include "core/check_findings.h"

#include "core/code_page.h"
#include "core/text_lines.h"
#include "core/utf8.h"
#include "core/weapon_file.h"
#include "core/whole_file.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>

namespace nirb::core {

namespace fs = std::filesystem;

// Only bytes A to Z change, so code page bytes above 127 and UTF-8 sequences pass through
// untouched; "ObjA.3DO" gives "obja.3do".
std::string referenceKey(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return out;
}

namespace {

// Only spaces and tabs are taken off both ends; any other character stays part of the text.
std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The entry of folder called name in any letter case.
std::optional<fs::path> entryNamed(const fs::path& folder, std::string_view name) {
    // Any error ends the scan, so a folder that cannot be listed simply gives no match.
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        // name must already be in small letters, since only the entry's file name goes through
        // referenceKey.
        if (referenceKey(it->path().filename().string()) == name)
            return it->path();
    }
    return std::nullopt;
}

bool isFolder(const std::optional<fs::path>& path) {
    std::error_code error;
    // A missing path, or an error while reading its type, counts as not a folder.
    return path && fs::is_directory(*path, error);
}

// False when the file cannot be read: its names would all look missing.
bool addSections(const std::string& path, std::unordered_set<std::string>& names, ModReferences& mod) {
    const FileBytes file = readWholeFile(path, 64u << 20);
    // The unreadable file is recorded and false is returned, so the caller leaves the set
    // unchecked.
    if (file.error) {
        mod.unreadable.push_back({path, file.error});
        return false;
    }
    // Each section name becomes a UTF-8 key; a name met in several files is kept once by the set.
    for (const std::u16string& name : readWeaponNames(file.bytes))
        names.insert(referenceKey(toUtf8(name)));
    return true;
}

// The Name= of every class of a moveinfo.tdf.
bool addMoveClasses(const std::string& path, ModReferences& mod) {
    const FileBytes file = readWholeFile(path, 64u << 20);
    if (file.error) {
        mod.unreadable.push_back({path, file.error});
        return false;
    }
    ByteLineReader lines(file.bytes);
    std::string_view line;
    while (lines.next(line)) {
        // A line counts only when the text before its first "=" is "name" in any case, with blanks
        // around it allowed. For example, "  Name = TANKSH2; x" gives the key "tanksh2".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || referenceKey(trimmed(line.substr(0, equals))) != "name")
            continue;
        std::string_view value = line.substr(equals + 1);
        // Everything from the first ";" on is dropped before trimming, so a class name cannot
        // itself hold ";".
        value = trimmed(value.substr(0, value.find(';')));
        mod.moveClasses.insert(referenceKey(toUtf8(decodeCodePage(value))));
    }
    return true;
}

// path::stem takes off only the last extension: "tank.3do" gives "tank" and "a.b.s3o" gives "a.b".
std::string stemOf(const fs::path& path) {
    return referenceKey(path.stem().string());
}

// Cuts at the last dot unless the dot is the first character, so ".hidden" stays whole, "arm.pcx"
// gives "arm", and a name without a dot is returned as it is.
std::string_view withoutExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

// Already in small letters, since each entry's name passes through referenceKey before the lookup.
constexpr std::array<std::string_view, 5> kModFolders{"features", "gamedata", "objects3d", "unitpics",
                                                      "weapons"};

} // namespace

std::string modRootOf(const std::string& unitPath) {
    std::error_code error;
    // error is shared with the folder scans below. On a failed absolute, the path is empty, has no
    // parent, and the loop never runs.
    fs::path folder = fs::absolute(unitPath, error).lexically_normal().parent_path();
    // Starts at the parent of the unit's own folder and stops after three levels or at the
    // filesystem root, whose parent is itself. For example, /m/units/arm/tank.fbi looks in
    // /m/units, then /m, then /.
    for (int level = 0; level < 3 && folder.has_parent_path() && folder.parent_path() != folder; ++level) {
        folder = folder.parent_path();
        fs::directory_iterator it(folder, error);
        for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
            const std::string name = referenceKey(it->path().filename().string());
            std::error_code typeError;
            // The entry must be a folder; a plain file with one of these names does not make a
            // root.
            if (std::find(kModFolders.begin(), kModFolders.end(), name) != kModFolders.end() &&
                it->is_directory(typeError))
                return folder.string();
        }
    }
    return {};
}

ModReferences readModReferences(const std::string& root) {
    ModReferences mod;
    mod.root = root;
    if (const auto features = entryNamed(root, "features"); isFolder(features)) {
        // Not checked against when a feature file cannot be read, as a mod's weapons are not.
        FileListing listing = listFilesBelow(features->string(), ".tdf");
        // Subfolders of features that could not be listed are reported, and hasFeatures stays
        // false.
        mod.unreadable.insert(mod.unreadable.end(), listing.unreadable.begin(), listing.unreadable.end());
        mod.hasFeatures = listing.unreadable.empty();
        for (const std::string& path : listing.files)
            mod.hasFeatures = addSections(path, mod.features, mod) && mod.hasFeatures;
    }
    if (const auto gamedata = entryNamed(root, "gamedata"); isFolder(gamedata)) {
        // Both files are looked for only inside a gamedata folder, and each flag reflects whether
        // its own file was read.
        if (const auto sound = entryNamed(*gamedata, "sound.tdf")) {
            mod.hasSounds = addSections(sound->string(), mod.sounds, mod);
        }
        if (const auto moveinfo = entryNamed(*gamedata, "moveinfo.tdf")) {
            mod.hasMoveClasses = addMoveClasses(moveinfo->string(), mod);
        }
    }
    if (const auto models = entryNamed(root, "objects3d"); isFolder(models)) {
        // Set as soon as the folder exists, so an objects3d with no models makes every ObjectName
        // a missing model.
        mod.hasModels = true;
        // One listing per extension; both kinds of model go into the same set by stem.
        for (const char* extension : {".3do", ".s3o"}) {
            for (const std::string& path : listFilesBelow(models->string(), extension).files)
                mod.models.insert(stemOf(path));
        }
    }
    if (const auto pictures = entryNamed(root, "unitpics"); isFolder(pictures)) {
        // Every entry directly inside unitpics counts, whatever its extension; subfolders are not
        // descended into.
        mod.hasPictures = true;
        std::error_code error;
        fs::directory_iterator it(*pictures, error);
        for (const fs::directory_iterator end; !error && it != end; it.increment(error))
            mod.pictures.insert(stemOf(it->path()));
    }
    return mod;
}

namespace {

// Kept in the order of ReferenceField's enumerators, because the index into this array is cast to
// that enum.
constexpr std::array<std::string_view, kReferenceFieldCount> kReferenceFieldNames{
    "corpse", "soundcategory", "movementclass", "objectname", "buildpic", "unitname", "unitnumber"};

template <typename Char> std::optional<ReferenceField> referenceFieldOf(std::basic_string_view<Char> name) {
    const auto blank = [](Char c) { return c == Char(' ') || c == Char('\t'); };
    while (!name.empty() && blank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && blank(name.back()))
        name.remove_suffix(1);
    // Every row is asked: its length and first letter turn away nearly all at once.
    for (std::size_t field = 0; field < kReferenceFieldNames.size(); ++field) {
        const std::string_view key = kReferenceFieldNames[field];
        // (name[0] | 0x20) lowers an ASCII capital. Every key is non-empty, so an empty name fails
        // the size test and name[0] is never read.
        if (name.size() != key.size() || (name[0] | 0x20) != Char(key[0]))
            continue;
        bool same = true;
        for (std::size_t i = 0; i < key.size() && same; ++i) {
            const Char c = name[i];
            // Only A to Z are lowered, as referenceKey does, so "MovementClass" matches
            // "movementclass".
            same = (c >= Char('A') && c <= Char('Z') ? Char(c - 'A' + 'a') : c) == Char(key[i]);
        }
        if (same)
            return static_cast<ReferenceField>(field);
    }
    return std::nullopt;
}

} // namespace

std::optional<ReferenceField> referenceFieldNamed(std::string_view name) {
    return referenceFieldOf(name);
}

std::optional<ReferenceField> referenceFieldNamed(std::u16string_view name) {
    return referenceFieldOf(name);
}

bool UnitLevelRows::atUnitLevel(std::size_t row) {
    // The sub-sections' rows stand in runs, in row order.
    while (m_section < m_sections.size() &&
           m_sections[m_section].firstRow + m_sections[m_section].rowCount <= row)
        ++m_section;
    // m_section only moves forward, past sections that end at or before row. A row is at unit
    // level when the next remaining section has not started by it. For example, a section with
    // firstRow 4 and rowCount 3 covers rows 4 to 6, and asking for row 7 moves past it.
    return !(m_section < m_sections.size() && m_sections[m_section].firstRow <= row);
}

UnitReferences unitReferences(const std::string& path, std::string_view bytes, const UnitFileBytes& unit,
                              const ModReferences* mod) {
    ReferenceRows named;
    UnitLevelRows level(unit.content);
    // Stops at the shorter of rows and places, so both can be indexed by the same row.
    for (std::size_t row = 0; row < unit.rows.size() && row < unit.content.places.size(); ++row) {
        if (!level.atUnitLevel(row) || !unit.content.places[row].hasEquals)
            continue;
        const std::optional<ReferenceField> field = referenceFieldNamed(unit.rows[row].name);
        if (!field || named[std::size_t(*field)])
            continue; // the first of a name counts; the others are set twice
        const std::string_view value = trimmed(unit.rows[row].value);
        // The row's line: from the line end before the value to the one after it.
        if (value.data() < bytes.data() || value.data() > bytes.data() + bytes.size())
            continue; // a line too long for the reader, which gives it no name
        // at is the value's offset within bytes; the row's line is found by searching back and
        // forward from it for CR or LF.
        const std::size_t at = std::size_t(value.data() - bytes.data());
        // At offset 0 there is no earlier line end, and npos makes lineStart 0.
        const std::size_t before = at == 0 ? std::string_view::npos : bytes.find_last_of("\r\n", at - 1);
        const std::size_t lineStart = before == std::string_view::npos ? 0 : before + 1;
        // The last line may have no line end; min turns npos into bytes.size().
        const std::size_t lineEnd = std::min(bytes.find_first_of("\r\n", at), bytes.size());
        // The line before it, without its line end (LF or CR LF).
        std::string_view lineBefore;
        if (lineStart > 0) {
            // lineStart - 1 is the end of the previous line, stepped back onto the CR of a CR LF.
            // For example, in "a\r\nb=x", lineStart is 3, beforeEnd goes from 2 to 1, beforeStart
            // is 0, and lineBefore is "a".
            std::size_t beforeEnd = lineStart - 1;
            if (bytes[beforeEnd] == '\n' && beforeEnd > 0 && bytes[beforeEnd - 1] == '\r')
                --beforeEnd;
            const std::size_t beforeStart =
                beforeEnd == 0 ? 0 : bytes.find_last_of("\r\n", beforeEnd - 1) + 1; // npos + 1 is 0
            lineBefore = bytes.substr(beforeStart, beforeEnd - beforeStart);
        }
        // The column counts from 1, so a value at the very start of its line gets 1.
        named[std::size_t(*field)] = ReferenceRow{unit.content.places[row].line, at - lineStart + 1, value,
                                                  bytes.substr(lineStart, lineEnd - lineStart), lineBefore};
    }
    return referencesOf(path, named, mod);
}

UnitReferences referencesOf(const std::string& path, const ReferenceRows& named, const ModReferences* mod) {
    UnitReferences found;
    using Named = ReferenceRow;
    const auto slot = [&](ReferenceField field) -> const std::optional<ReferenceRow>& {
        return named[std::size_t(field)];
    };
    const std::optional<Named>& corpse = slot(ReferenceField::Corpse);
    const std::optional<Named>& sound = slot(ReferenceField::SoundCategory);
    const std::optional<Named>& moveClass = slot(ReferenceField::MovementClass);
    const std::optional<Named>& objectName = slot(ReferenceField::ObjectName);
    const std::optional<Named>& buildPic = slot(ReferenceField::BuildPic);
    const std::optional<Named>& unitName = slot(ReferenceField::UnitName);
    const std::optional<Named>& unitNumber = slot(ReferenceField::UnitNumber);
    // Values stay code page bytes and are turned into UTF-8 only for messages and identities.
    const auto utf8 = [](std::string_view text) { return toUtf8(decodeCodePage(text)); };
    const auto report = [&](std::string_view rule, const Named& at, std::string message) {
        // A rule that findRule does not know is reported at warning level.
        const RuleInfo* info = findRule(rule);
        found.problems.push_back(CheckProblem{path, at.line, at.column,
                                              info ? info->level : CheckLevel::Warning, std::string(rule),
                                              std::move(message), utf8(at.lineText)});
    };
    // An empty value is never reported as missing.
    const auto lacks = [&](const std::unordered_set<std::string>& names, std::string_view value) {
        return !value.empty() && !names.contains(referenceKey(value));
    };
    if (mod) {
        // Each check runs only when its set's flag shows the source was found and read.
        if (corpse && mod->hasFeatures && lacks(mod->features, corpse->value))
            report(rule::kUnknownCorpse, *corpse,
                   std::string("Corpse '") + utf8(corpse->value) +
                       "' is not a feature of this mod (features/)");
        if (sound && mod->hasSounds && lacks(mod->sounds, sound->value))
            report(rule::kUnknownSoundCategory, *sound,
                   std::string("SoundCategory '") + utf8(sound->value) +
                       "' is not a section of gamedata/sound.tdf");
        if (moveClass && mod->hasMoveClasses && lacks(mod->moveClasses, moveClass->value))
            report(rule::kUnknownMovementClass, *moveClass,
                   std::string("MovementClass '") + utf8(moveClass->value) +
                       "' is not a class of gamedata/moveinfo.tdf");
        // Compared without its last extension, so "tank.3do" and "tank" both look for the model
        // tank.
        if (objectName && mod->hasModels && lacks(mod->models, withoutExtension(objectName->value)))
            report(rule::kMissingModel, *objectName,
                   std::string("ObjectName '") + utf8(objectName->value) +
                       "' has no model in objects3d/ (.3do or .s3o)");
        // A given BuildPic is checked without its extension. Without one, UnitName is compared
        // whole against the pictures.
        if (mod->hasPictures) {
            if (buildPic) {
                if (lacks(mod->pictures, withoutExtension(buildPic->value)))
                    report(rule::kMissingBuildPic, *buildPic,
                           std::string("BuildPic '") + utf8(buildPic->value) +
                               "' is not a picture in unitpics/");
            } else if (unitName && lacks(mod->pictures, unitName->value)) {
                report(rule::kMissingBuildPic, *unitName,
                       std::string("No picture '") + utf8(unitName->value) +
                           "' in unitpics/ for this unit, which names no BuildPic");
            }
        }
    }
    const auto identity = [&](std::string_view rule, const Named& at) {
        const std::size_t ignoredBy = ignoredOnLine(at.lineText, {}, rule)                    ? at.line
                                      : ignoredOnLine({}, at.lineBefore, rule) && at.line > 1 ? at.line - 1
                                                                                              : 0;
        found.identities.push_back({rule, utf8(at.value), at.line, at.column, utf8(at.lineText), ignoredBy});
    };
    // Empty names and numbers are not recorded, so units without them never count as sharing one.
    if (unitName && !unitName->value.empty())
        identity(rule::kDuplicateUnitName, *unitName);
    if (unitNumber && !unitNumber->value.empty())
        identity(rule::kDuplicateUnitNumber, *unitNumber);
    return found;
}

} // namespace nirb::core
