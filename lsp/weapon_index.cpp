#include "lsp/weapon_index.h"

#include "core/blanks.h"
#include "core/code_page.h"
#include "core/field_suggester.h"
#include "core/file_listing.h"
#include "core/text_lines.h"
#include "core/weapon_file.h"
#include "core/whole_file.h"

#include <filesystem>

namespace nirb::lsp {

namespace fs = std::filesystem;

namespace {

// The line without its comment.
std::u16string_view withoutComment(std::u16string_view line) {
    const std::size_t comment = line.find(u"//");
    return comment == std::u16string_view::npos ? line : line.substr(0, comment);
}

// "name=value;" pieces of a line, in any layout ("[damage] { default=10; }" included).
void readValues(std::u16string_view line, WeaponHeading& heading) {
    std::size_t at = 0;
    while (at < line.size()) {
        std::size_t end = line.find(u';', at);
        if (end == std::u16string_view::npos)
            end = line.size();
        const std::u16string_view piece = line.substr(at, end - at);
        at = end + 1;
        const std::size_t equals = piece.find(u'=');
        if (equals == std::u16string_view::npos)
            continue;
        std::u16string_view name = piece.substr(0, equals);
        const std::size_t opener = name.find_last_of(u"{}]");
        if (opener != std::u16string_view::npos)
            name.remove_prefix(opener + 1);
        const std::u16string folded = core::foldedName(core::trimBlanks(name));
        const std::u16string value(core::trimBlanks(piece.substr(equals + 1)));
        if (folded == u"default" && !heading.damage)
            heading.damage = value;
        else if (folded == u"reloadtime" && !heading.reloadTime)
            heading.reloadTime = value;
        else if (folded == u"range" && !heading.range)
            heading.range = value;
    }
}

} // namespace

std::string codePageBytes(std::u16string_view text) {
    std::u16string readable(text);
    for (std::size_t at = core::findUnencodable(readable); at != std::u16string::npos;
         at = core::findUnencodable(readable))
        readable[at] = u'?';
    return core::encodeCodePage(readable).value_or(std::string());
}

std::vector<WeaponHeading> findWeaponHeadings(std::u16string_view text) {
    const std::vector<std::u16string> names = core::readWeaponNames(codePageBytes(text));
    std::vector<WeaponHeading> headings;
    std::size_t next = 0;
    std::size_t depth = 0;
    std::size_t lineNumber = 0;
    core::LineReader lines(text);
    std::u16string_view line;
    for (; lines.next(line); ++lineNumber) {
        const std::u16string_view code = withoutComment(line);
        const std::u16string_view trimmed = core::trimBlanks(code);
        if (depth == 0 && next < names.size() && trimmed.starts_with(u'[')) {
            const std::size_t close = code.find(u']');
            if (close != std::u16string_view::npos) {
                const std::size_t open = code.find(u'[');
                const std::u16string_view inside = code.substr(open + 1, close - open - 1);
                const std::u16string_view name = core::trimBlanks(inside);
                if (name == names[next]) {
                    if (!headings.empty())
                        headings.back().lastLine = lineNumber - 1;
                    WeaponHeading heading;
                    heading.name = names[next++];
                    heading.line = lineNumber;
                    heading.column = std::size_t(name.data() - line.data());
                    headings.push_back(std::move(heading));
                }
            }
        }
        for (const char16_t c : code) {
            if (c == u'{')
                ++depth;
            else if (c == u'}' && depth > 0)
                --depth;
        }
        if (!headings.empty())
            readValues(code, headings.back());
    }
    if (!headings.empty())
        headings.back().lastLine = lineNumber == 0 ? 0 : lineNumber - 1;
    return headings;
}

const ModWeaponIndex::Entry* ModWeaponIndex::find(std::u16string_view name) const {
    const auto found = m_byFolded.find(core::foldedName(core::trimBlanks(name)));
    return found == m_byFolded.end() ? nullptr : &entries[found->second];
}

ModWeaponIndex readModWeaponIndex(const core::UnitMod& mod) {
    ModWeaponIndex index;
    for (const std::string& folder : mod.weaponFolders) {
        core::FileListing listing = core::listFilesBelow(folder, ".tdf");
        for (core::UnreadablePath& failure : listing.unreadable)
            index.weapons.unreadable.push_back(std::move(failure));
        for (const std::string& path : listing.files) {
            const core::FileBytes file = core::readWholeFile(path);
            if (file.error) {
                index.weapons.unreadable.push_back({path, file.error});
                continue;
            }
            for (WeaponHeading& heading : findWeaponHeadings(core::decodeCodePage(file.bytes))) {
                index.weapons.add(heading.name);
                if (index.m_byFolded.emplace(core::foldedName(heading.name), index.entries.size()).second)
                    index.entries.push_back({path, std::move(heading)});
            }
        }
    }
    return index;
}

std::optional<core::UnitMod> modOfWeaponFile(const std::string& weaponPath) {
    std::error_code error;
    const fs::path path = fs::absolute(weaponPath, error).lexically_normal();
    if (error)
        return std::nullopt;
    for (fs::path folder = path.parent_path(); folder.has_relative_path(); folder = folder.parent_path()) {
        const std::string name = folder.filename().string();
        if (name.size() == 7 && core::hasExtension(name, "weapons")) {
            // The mod's other weapon folders count as well, as for a unit of the mod.
            const fs::path mod = folder.parent_path();
            return core::modOfUnit((mod / "units" / "x.fbi").string());
        }
    }
    return std::nullopt;
}

} // namespace nirb::lsp
