// The code page over any bytes and any UTF-16 text: decoding bytes and encoding the text gives the same
// bytes back; a text encodes exactly when no character is unencodable, the first unencodable character is
// the one that stops the encoding, and an encodable text decodes back to itself.

#include "core/code_page.h"
#include "fuzz/fuzz_support.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using nirb::core::decodeCodePage;
using nirb::core::encodeCodePage;
using nirb::core::findUnencodable;
using nirb::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::u16string decoded = decodeCodePage(bytes);
    require(decoded.size() == bytes.size(), "one character per byte");
    require(findUnencodable(decoded) == std::u16string::npos, "every decoded character can be encoded");
    const std::optional<std::string> encoded = encodeCodePage(decoded);
    require(encoded.has_value() && *encoded == bytes, "decoding then encoding gives the bytes back");

    // The same bytes read as UTF-16 text, most of which the code page cannot store.
    nirb::fuzz::Input input(data, size);
    const std::u16string text = input.restAsUtf16();
    const std::size_t unencodable = findUnencodable(text);
    const std::optional<std::string> textBytes = encodeCodePage(text);
    require(textBytes.has_value() == (unencodable == std::u16string::npos),
            "a text encodes exactly when it has no unencodable character");
    if (textBytes) {
        require(textBytes->size() == text.size(), "one byte per character");
        require(decodeCodePage(*textBytes) == text, "an encodable text decodes back to itself");
    } else {
        require(!encodeCodePage(std::u16string_view(&text[unencodable], 1)).has_value(),
                "the character found is one the code page cannot store");
        require(encodeCodePage(std::u16string_view(text).substr(0, unencodable)).has_value(),
                "every character before it can be stored");
    }
    return 0;
}
