// The weapon-file reader over any bytes: it never fails, every name it gives is a trimmed, non-empty header
// text that holds no line end and no "]", and a line end added at the end changes nothing. Weapons that stand
// after the bytes at the outermost level are found whenever the bytes leave every brace closed.

#include "core/code_page.h"
#include "core/weapon_file.h"
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using nirb::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::u16string> names = nirb::core::readWeaponNames(bytes);
    for (const std::u16string& name : names) {
        require(!name.empty(), "a weapon has a name");
        require(name.find_first_of(u"]\r\n") == std::u16string::npos, "a name stays within its header");
        require(name.front() != u' ' && name.front() != u'\t' && name.back() != u' ' && name.back() != u'\t',
                "names are trimmed");
    }
    require(nirb::core::readWeaponNames(bytes + "\n") == names, "a last line end changes nothing");

    // Closing whatever the bytes left open (a comment, a header line, braces) puts a new weapon at the
    // outermost level.
    const auto open = std::count(bytes.begin(), bytes.end(), '{');
    const std::string closed =
        bytes + "\n" + std::string(static_cast<std::size_t>(open), '}') + "\n[FUZZ_END]{}";
    const std::vector<std::u16string> after = nirb::core::readWeaponNames(closed);
    require(!after.empty() && after.back() == u"FUZZ_END", "a weapon after closed braces is found");
    return 0;
}
