#include "lsp/message_channel.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

namespace nirb::lsp {

namespace {

bool sameWithoutCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

MessageReader::MessageReader(std::istream& in, std::size_t maxBody) : m_in(in), m_maxBody(maxBody) {}

bool MessageReader::readHeaderLine(std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::streambuf* buffer = m_in.rdbuf();
    while (true) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            m_in.setstate(std::ios::eofbit);
            return false;
        }
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        if (line.size() < kMaxHeaderLine + 1)
            line.push_back(char(c));
        else
            tooLong = true;
    }
}

IncomingMessage MessageReader::next() {
    IncomingMessage message;
    std::string line;
    bool tooLong = false;
    std::optional<std::size_t> length;
    bool sawHeader = false;
    while (true) {
        if (!readHeaderLine(line, tooLong))
            return message; // End
        if (line.empty()) {
            // Blank lines between messages are no header.
            if (!sawHeader)
                continue;
            break;
        }
        sawHeader = true;
        if (tooLong) {
            message.reason = "a header line is too long";
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            message.reason = "a header line has no ':'";
            continue;
        }
        const std::string_view name = trimmed(std::string_view(line).substr(0, colon));
        const std::string_view value = trimmed(std::string_view(line).substr(colon + 1));
        if (!sameWithoutCase(name, "Content-Length"))
            continue; // Content-Type and headers to come say nothing the reader needs
        std::size_t number = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
            message.reason = "Content-Length is not a number";
            continue;
        }
        length = number;
    }
    if (!message.reason.empty() || !length) {
        if (message.reason.empty())
            message.reason = "the header has no Content-Length";
        message.status = IncomingMessage::Status::Malformed;
        return message;
    }
    if (*length > m_maxBody) {
        std::size_t left = *length;
        while (left > 0 && m_in) {
            const auto step =
                std::min<std::size_t>(left, std::size_t(std::numeric_limits<std::streamsize>::max()));
            m_in.ignore(std::streamsize(step));
            left -= std::size_t(m_in.gcount());
            if (m_in.gcount() == 0)
                break;
        }
        if (left > 0)
            return IncomingMessage{}; // End inside the body
        message.status = IncomingMessage::Status::TooLarge;
        message.reason = "the message is longer than " + std::to_string(m_maxBody) + " bytes";
        return message;
    }
    // Read as it arrives rather than made room for at once: a length the client claims but never sends
    // costs no memory.
    constexpr std::size_t kChunk = std::size_t(1) << 16;
    while (message.body.size() < *length) {
        const std::size_t at = message.body.size();
        const std::size_t step = std::min(kChunk, *length - at);
        message.body.resize(at + step);
        m_in.read(message.body.data() + at, std::streamsize(step));
        if (std::size_t(m_in.gcount()) != step)
            return IncomingMessage{};
    }
    message.status = IncomingMessage::Status::Message;
    return message;
}

void writeMessage(std::ostream& out, const nlohmann::json& message) {
    // Text the client sent that is not UTF-8 is sent back with U+FFFD in its place rather than failing.
    writeMessageBody(out, message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void writeMessageBody(std::ostream& out, std::string_view body) {
    out << "Content-Length: " << body.size() << "\r\n\r\n" << body;
    out.flush();
}

nlohmann::json errorAnswer(const nlohmann::json& id, int code, const std::string& message) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

} // namespace nirb::lsp
