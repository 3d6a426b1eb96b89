#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nirb::core {

// Calls onLine for each line of text. Lines end at CR LF, at LF alone or at CR alone; a last line without
// an end is a line too, and text that ends with a line end has no empty line after it.
void forEachLine(std::u16string_view text, const std::function<void(std::u16string_view)>& onLine);

std::vector<std::u16string> splitLines(std::u16string_view text);

} // namespace nirb::core
