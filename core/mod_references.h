#pragma once

#include "core/check_problem.h"
#include "core/file_listing.h"
#include "core/unit_file.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace nirb::core {

// What a mod defines in its other folders, for the names its units point to. Each set is only looked at
// when the mod has the folder or file it comes from: a mod without "unitpics/" keeps its pictures elsewhere.
// Names are compared in any ASCII letter case, as the game finds its files.
struct ModReferences {
    std::string root;
    bool hasFeatures = false;    // features/**/*.tdf: their outermost [NAME] sections
    bool hasSounds = false;      // gamedata/sound.tdf: its outermost [NAME] sections
    bool hasMoveClasses = false; // gamedata/moveinfo.tdf: the Name= of each class
    bool hasModels = false;      // objects3d/: *.3do and *.s3o, by name without extension
    bool hasPictures = false;    // unitpics/: every file, by name without extension
    std::unordered_set<std::string> features, sounds, moveClasses, models, pictures;
    std::vector<UnreadablePath> unreadable; // files of those folders that could not be read
};

// The mod root of a unit: the nearest folder above the unit's own folder, up to three levels, that holds
// one of features, gamedata, objects3d, unitpics or weapons (any letter case); empty when none does.
std::string modRootOf(const std::string& unitPath);
// A name that refers to a file or a definition of the mod, or a unit's name or number, as it is compared: in
// small letters A to Z (file names match in any letter case, as the game finds them).
std::string referenceKey(std::string_view text);
ModReferences readModReferences(const std::string& root);

// A unit's own name and number, which every unit of a mod must have alone.
struct UnitIdentity {
    std::string_view rule; // rule::kDuplicateUnitName or rule::kDuplicateUnitNumber
    std::string value;     // as the unit writes it, blanks around it removed
    std::size_t line = 0;
    std::size_t column = 0;
    std::string lineText;
    // The line of an ignore comment (on its own line or the one before) that names its rule, or 0: a unit
    // that turns out to share the name is then not reported.
    std::size_t ignoredBy = 0;
};

// The findings of a unit's names that point into the mod's other folders (each with its rule's own level),
// and its identities, from a unit read by readUnitRowBytes out of bytes.
struct UnitReferences {
    std::vector<CheckProblem> problems;
    std::vector<UnitIdentity> identities;
};
UnitReferences unitReferences(const std::string& path, std::string_view bytes, const UnitFileBytes& unit,
                              const ModReferences* mod);

// The fields whose values name something in the mod's other folders, or the unit itself.
enum class ReferenceField : std::uint8_t {
    Corpse,
    SoundCategory,
    MovementClass,
    ObjectName,
    BuildPic,
    UnitName,
    UnitNumber,
};
inline constexpr std::size_t kReferenceFieldCount = 7;
// The reference field a row's name stands for (blanks around it left out, any ASCII letter case).
std::optional<ReferenceField> referenceFieldNamed(std::string_view name);
std::optional<ReferenceField> referenceFieldNamed(std::u16string_view name);

// The row a unit names a reference field on: the first row of that name at the unit's own level that holds
// "=" (the others are set twice). The texts are code page bytes, looked at only during the call.
struct ReferenceRow {
    std::size_t line = 0;
    std::size_t column = 0;    // the value's first character, from 1
    std::string_view value;    // blanks around it removed
    std::string_view lineText; // the whole line
    std::string_view lineBefore;
};
using ReferenceRows = std::array<std::optional<ReferenceRow>, kReferenceFieldCount>;

// What the rows find: their names the mod does not define (mod nullptr: none), and the unit's identities.
UnitReferences referencesOf(const std::string& path, const ReferenceRows& rows, const ModReferences* mod);

// Tells, for rows asked for in ascending order, whether each stands at the unit's own level rather than in a
// sub-section of the outline.
class UnitLevelRows {
public:
    explicit UnitLevelRows(const UnitFileContent& outline) : m_sections(outline.sections) {}
    bool atUnitLevel(std::size_t row);

private:
    const std::vector<RowSection>& m_sections;
    std::size_t m_section = 0;
};

} // namespace nirb::core
