#pragma once

#include "lsp/document_text.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace nirb::lsp {

// The protocol's positions and ranges, to and from JSON. Reading throws nlohmann::json's exceptions on a
// message that lacks them, which the server answers as invalid parameters.
nlohmann::json toJson(TextPosition position);
nlohmann::json toJson(const TextRange& range);
TextPosition positionFrom(const nlohmann::json& position);
TextRange rangeFrom(const nlohmann::json& range);
nlohmann::json location(const std::string& uri, const TextRange& range);

// Text for the client, in UTF-8.
std::string utf8(std::u16string_view text);

// A hover answer: markdown text about the part [begin, end) of a line.
nlohmann::json markdownHover(const std::string& text, std::size_t line, std::size_t begin, std::size_t end);
// A completion item that replaces [begin, end) of a line, the part typed so far, by label.
nlohmann::json completionItem(const std::u16string& label, int kind, std::size_t line, std::size_t begin,
                              std::size_t end, std::u16string_view typed);

} // namespace nirb::lsp
