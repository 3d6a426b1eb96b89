#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nirb::core {

// The weapons a weapon file (*.tdf) defines, in file order as the file writes them (blanks around a name
// dropped): every header "[NAME]" at the outermost level that is followed by its braces. Headers inside a
// weapon's braces ("[DAMAGE]") describe that weapon and are no weapons; a header without braces after it
// defines nothing. Text from "//" to the end of its line is a comment. Any bytes are read without failing:
// braces that do not pair end the file's weapons where they stand.
std::vector<std::u16string> readWeaponNames(std::string_view bytes);

// Where a piece of text stands in its line: columns counted from 0, one a byte (the code page has one
// byte for each character).
struct LineSpan {
    std::size_t begin = 0;
    std::size_t end = 0;

    bool operator==(const LineSpan&) const = default;
};

inline constexpr std::size_t kNoWeapon = static_cast<std::size_t>(-1);

// One row line of a weapon file: a line holding ";", split as a unit file's row lines are (the key before
// the first "=", the value up to the next ";" or "="). Every row line of the file is one, in file order, so
// that a row's index is the index the rewriter knows its line by.
struct WeaponRow {
    std::size_t line = 0;           // counted from 1
    std::size_t weapon = kNoWeapon; // its weapon in WeaponFile::weapons, kNoWeapon outside every weapon
    std::size_t section = 0;        // in its weapon's sections: 0 the weapon's own rows
    std::u16string key;             // blanks around it removed
    std::u16string value;           // blanks around it removed: what stands between them
    LineSpan keySpan;               // where key stands in its line
    LineSpan valueSpan;             // where value stands in its line (at the line's end without "=")
    bool hasEquals = false;
    bool commentedOut = false; // the line begins with "//": the user's comment, no key of the weapon

    // Whether the row sets a key of its weapon: inside one, not commented out, with "=" and a key.
    bool isLive() const { return weapon != kNoWeapon && hasEquals && !commentedOut && !key.empty(); }
    bool operator==(const WeaponRow&) const = default;
};

// A part of a weapon that holds rows: the weapon's own rows, or a sub-section such as "[DAMAGE]".
struct WeaponSection {
    std::u16string header; // the sub-sections' headers as written from the outermost in, "[DAMAGE]" or
                           // "[a][b]"; empty for the weapon's own rows
    std::size_t line = 0;  // the line of its (innermost) header; for the weapon's own rows, the weapon's

    bool operator==(const WeaponSection&) const = default;
};

struct Weapon {
    std::u16string name;       // as the header writes it between "[" and "]", blanks around it removed
    std::size_t line = 0;      // the header's line
    LineSpan nameSpan;         // where name stands in the header's line
    std::size_t openLine = 0;  // the line of the "{" that opens it
    std::size_t closeLine = 0; // the line of the "}" that closes it; 0 when the file ends first
    std::size_t firstRow = 0;  // its rows are rows [firstRow, firstRow + rowCount) of the file
    std::size_t rowCount = 0;
    std::vector<WeaponSection> sections; // [0]: the weapon's own rows; then sub-sections in file order,
                                         // each once however often it is opened

    bool operator==(const Weapon&) const = default;
};

// Where the reader stopped following a file's weapons; nothing after it is part of a weapon.
struct WeaponReadStop {
    enum class Reason {
        UnclosedWeapon,   // the file ends inside a weapon's braces (line: the weapon's header)
        RowOutsideWeapon, // a key set at the outermost level, in no weapon
        StrayBrace,       // a "}" that closes nothing, or a "{" that opens no named weapon
    };
    Reason reason = Reason::UnclosedWeapon;
    std::size_t line = 0;

    bool operator==(const WeaponReadStop&) const = default;
};

struct WeaponFile {
    std::vector<Weapon> weapons;
    std::vector<WeaponRow> rows; // every row line of the file, those outside weapons included
    std::optional<WeaponReadStop> stop;
};

// Reads a weapon file's bytes (in the code page) without failing. A line holding ";" is a row line; every
// other line may hold a header "[NAME]" and braces, read up to a "//". A header at the outermost level
// names the weapon its next "{" opens; a header inside a weapon opens a sub-section, which ends with the
// brace that closes it or with the next header at its own depth. A file the reader cannot follow (see
// WeaponReadStop) keeps the weapons read before that point and says where it stopped.
WeaponFile readWeaponFile(std::string_view bytes);

} // namespace nirb::core
