#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace nirb::lsp {

// One message read from the client's stream, framed as the protocol frames it: header lines
// ("Content-Length: 52"), an empty line, then that many bytes of JSON.
struct IncomingMessage {
    enum class Status {
        Message,   // body holds the message's bytes
        Malformed, // the header lines made no sense (reason says why); nothing of a body was read
        TooLarge,  // the body was longer than the reader takes; its bytes were read and dropped
        End,       // the stream ended (between messages or inside one)
    };
    Status status = Status::End;
    std::string body;
    std::string reason;
};

// Reads framed messages one at a time. Nothing the client sends makes it fail: a header it cannot read
// gives Malformed and the reader goes on with the next header, so that one broken message costs the client
// one error answer, not the session.
class MessageReader {
public:
    // maxBody: the longest body taken; a longer one is skipped, never held.
    MessageReader(std::istream& in, std::size_t maxBody);

    IncomingMessage next();

private:
    // A header line without its line end; false at the end of the stream. A line longer than kMaxHeaderLine
    // is read to its end but kept cut, and marked too long.
    bool readHeaderLine(std::string& line, bool& tooLong);

    static constexpr std::size_t kMaxHeaderLine = 1024;
    std::istream& m_in;
    std::size_t m_maxBody;
};

// Writes one message with its Content-Length header and flushes it, so that the client sees it at once.
void writeMessage(std::ostream& out, const nlohmann::json& message);
// The same for a message already written as JSON text.
void writeMessageBody(std::ostream& out, std::string_view body);

// The protocol's error codes used here.
namespace error_code {
inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInternalError = -32603;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kServerNotInitialized = -32002;
inline constexpr int kRequestFailed = -32803;
} // namespace error_code

// An error answer: id is null when the message's own id could not be read.
nlohmann::json errorAnswer(const nlohmann::json& id, int code, const std::string& message);

} // namespace nirb::lsp
