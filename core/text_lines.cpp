#include "core/text_lines.h"

namespace nirb::core {

void forEachLine(std::u16string_view text, const std::function<void(std::u16string_view)>& onLine) {
    LineReader reader(text);
    std::u16string_view line;
    while (reader.next(line)) {
        onLine(line);
    }
}

std::vector<std::u16string> splitLines(std::u16string_view text) {
    std::vector<std::u16string> lines;
    forEachLine(text, [&lines](std::u16string_view line) { lines.emplace_back(line); });
    return lines;
}

} // namespace nirb::core
