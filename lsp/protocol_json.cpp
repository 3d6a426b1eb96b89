#include "lsp/protocol_json.h"

#include "core/utf8.h"

namespace nirb::lsp {

nlohmann::json toJson(TextPosition position) {
    return {{"line", position.line}, {"character", position.character}};
}

nlohmann::json toJson(const TextRange& range) {
    return {{"start", toJson(range.start)}, {"end", toJson(range.end)}};
}

TextPosition positionFrom(const nlohmann::json& position) {
    return {position.at("line").get<std::size_t>(), position.at("character").get<std::size_t>()};
}

TextRange rangeFrom(const nlohmann::json& range) {
    return {positionFrom(range.at("start")), positionFrom(range.at("end"))};
}

nlohmann::json location(const std::string& uri, const TextRange& range) {
    return {{"uri", uri}, {"range", toJson(range)}};
}

std::string utf8(std::u16string_view text) {
    return core::toUtf8(text);
}

} // namespace nirb::lsp
