// The save name of any path: it ends with ".fbi" in some letter case, keeps the folders as they are, and only
// ever drops an extension of the file's own name (from its last "."), so it never names a file in another
// folder; a path whose extension is already ".fbi" in any letter case is its own save name.

#include "core/code_page.h"
#include "core/unit_file.h"
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

using nirb::core::saveNameFor;
using nirb::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nirb::fuzz::Input input(data, size);
    // Paths from bytes hold "/" and "." often; paths from UTF-16 hold any character.
    const bool fromBytes = (input.byte() & 1) == 0;
    const std::u16string path =
        fromBytes ? nirb::core::decodeCodePage(input.restAsBytes()) : input.restAsUtf16();
    const std::u16string_view pathView(path);

    const std::u16string saved = saveNameFor(path);
    const std::u16string_view savedView(saved);
    std::u16string ending(savedView.substr(savedView.size() >= 4 ? savedView.size() - 4 : 0));
    std::transform(ending.begin(), ending.end(), ending.begin(), nirb::core::foldLetterCase);
    require(ending == u".fbi", "the save name ends with .fbi in some letter case");
    require(!savedView.ends_with(u".fbi") ? saved == path : true, "only the path itself keeps another case");

    const std::size_t slash = pathView.rfind(u'/');
    const std::size_t folderLength = slash == std::u16string_view::npos ? 0 : slash + 1;
    require(savedView.substr(0, folderLength) == pathView.substr(0, folderLength),
            "the folders are unchanged");
    require(savedView.rfind(u'/') == pathView.rfind(u'/'), "the name gains no folder");

    // What comes before ".fbi" is the path, or the path without an extension of the file's own name.
    const std::u16string_view stem = savedView.substr(0, savedView.size() - 4);
    require(pathView.starts_with(stem), "the save name keeps the start of the path");
    const std::u16string_view cut = pathView.substr(stem.size());
    if (!cut.empty()) {
        require(stem.size() > folderLength, "a file's own name keeps at least one character");
        require(cut.front() == u'.' && cut.find(u'.', 1) == std::u16string_view::npos,
                "only the text from the name's last dot is replaced");
    }

    // A save name is its own save name, unless the file's whole name is the ".fbi" just added.
    if (stem.size() > folderLength) {
        require(saveNameFor(saved) == saved, "a save name is its own save name");
    }
    return 0;
}
