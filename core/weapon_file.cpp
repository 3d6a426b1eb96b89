#include "core/weapon_file.h"

#include "core/blanks.h"
#include "core/code_page.h"

namespace nirb::core {

namespace {

bool isSpace(char c) {
    return isBlank(c) || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

std::vector<std::u16string> readWeaponNames(std::string_view bytes) {
    std::vector<std::u16string> names;
    std::size_t depth = 0;
    // A header at the outermost level that waits for its "{".
    std::string_view pending;
    bool havePending = false;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == '/' && i + 1 < bytes.size() && bytes[i + 1] == '/') {
            const std::size_t end = bytes.find_first_of("\r\n", i);
            i = end == std::string_view::npos ? bytes.size() : end;
            continue;
        }
        if (c == '{') {
            if (depth == 0 && havePending) {
                names.push_back(decodeCodePage(pending));
                havePending = false;
            }
            ++depth;
        } else if (c == '}') {
            // A "}" too many closes nothing: the next header still stands at the outermost level.
            if (depth > 0)
                --depth;
        } else if (c == '[' && depth == 0) {
            // A header ends on its own line; a "[" without its "]" is text.
            const std::size_t close = bytes.find_first_of("]\r\n", i + 1);
            if (close != std::string_view::npos && bytes[close] == ']') {
                pending = trimBlanks(bytes.substr(i + 1, close - i - 1));
                havePending = !pending.empty();
                i = close + 1;
                continue;
            }
            havePending = false;
        } else if (!isSpace(c)) {
            // Text between a header and "{" means the header has no braces of its own.
            if (depth == 0)
                havePending = false;
        }
        ++i;
    }
    return names;
}

} // namespace nirb::core
