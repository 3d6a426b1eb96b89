#pragma once

#include <string>
#include <string_view>

namespace nirb::core {

// bytes decoded from UTF-8 into out (its room used again); false, with out unspecified, for bytes that are
// not UTF-8: a broken or overlong sequence, a surrogate, or a code point beyond U+10FFFF.
bool decodeUtf8(std::string_view bytes, std::u16string& out);

} // namespace nirb::core
