#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nirb::lsp {

// The path of a "file:" URI, its escapes ("%20") undone; nothing for any other scheme or a broken escape.
std::optional<std::string> pathOfUri(std::string_view uri);

// The "file:" URI of an absolute path, every byte outside the unreserved characters and "/" escaped.
std::string uriOfPath(std::string_view path);

} // namespace nirb::lsp
