#pragma once

#include <string>
#include <string_view>

namespace nirb::core {

// The text in UTF-8, for terminals and logs. A surrogate without its partner becomes U+FFFD.
std::string toUtf8(std::u16string_view text);
// The same, appended to out.
void appendUtf8(std::u16string_view text, std::string& out);

} // namespace nirb::core
