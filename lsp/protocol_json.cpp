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

nlohmann::json markdownHover(const std::string& text, std::size_t line, std::size_t begin, std::size_t end) {
    return {{"contents", {{"kind", "markdown"}, {"value", text}}},
            {"range", toJson(TextRange{{line, begin}, {line, end}})}};
}

nlohmann::json completionItem(const std::u16string& label, int kind, std::size_t line, std::size_t begin,
                              std::size_t end, std::u16string_view typed) {
    // Clients that filter by the letters typed compare them as typed: the filter text starts with them, so
    // that "buil" keeps "BuildTime".
    std::u16string filter(typed);
    if (label.size() > typed.size())
        filter += label.substr(typed.size());
    return {
        {"label", utf8(label)},
        {"kind", kind},
        {"filterText", utf8(filter)},
        {"textEdit", {{"range", toJson(TextRange{{line, begin}, {line, end}})}, {"newText", utf8(label)}}}};
}

} // namespace nirb::lsp
