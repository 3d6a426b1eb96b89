#include "lsp/message_channel.h"

#include <gtest/gtest.h>

#include <sstream>

namespace nirb::lsp {
namespace {

using Status = IncomingMessage::Status;

std::vector<IncomingMessage> readAll(const std::string& stream, std::size_t maxBody = 1000) {
    std::istringstream in(stream);
    MessageReader reader(in, maxBody);
    std::vector<IncomingMessage> messages;
    for (IncomingMessage message = reader.next(); message.status != Status::End; message = reader.next())
        messages.push_back(message);
    return messages;
}

TEST(MessageReader, ReadsABodyLargerThanOneReadWhole) {
    const std::string body = "\"" + std::string(200000, 'x') + "\"";
    const auto messages =
        readAll("Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body, 1 << 20);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].body, body);
}

TEST(MessageReader, ReadsFramedMessagesOneAfterAnother) {
    const auto messages =
        readAll("Content-Length: 2\r\n\r\n{}"
                "content-length:3\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n[1]");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].status, Status::Message);
    EXPECT_EQ(messages[0].body, "{}");
    EXPECT_EQ(messages[1].status, Status::Message);
    EXPECT_EQ(messages[1].body, "[1]");
}

TEST(MessageReader, AHeaderItCannotReadCostsOneMessageOnly) {
    struct Case {
        const char* header;
        const char* reason;
    };
    const Case cases[] = {
        {"Content-Type: text/plain\r\n\r\n", "no Content-Length"},
        {"Content-Length: twelve\r\n\r\n", "not a number"},
        {"Content-Length: -2\r\n\r\n", "not a number"},
        {"Content-Length: 99999999999999999999999\r\n\r\n", "not a number"},
        {"garbage without a colon\r\n\r\n", "no ':'"},
        {"Content-Length: 2\r\n", nullptr}, // filled below: a header line longer than any header
    };
    for (const Case& item : cases) {
        std::string header = item.header;
        std::string reason = item.reason ? item.reason : "too long";
        if (!item.reason)
            header = "X-Long: " + std::string(5000, 'x') + "\r\n" + header + "\r\n";
        SCOPED_TRACE(header.substr(0, 40));
        const auto messages = readAll(header + "Content-Length: 2\r\n\r\n{}");
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].status, Status::Malformed);
        EXPECT_NE(messages[0].reason.find(reason), std::string::npos) << messages[0].reason;
        EXPECT_EQ(messages[1].status, Status::Message);
        EXPECT_EQ(messages[1].body, "{}");
    }
}

TEST(MessageReader, SkipsABodyTooLargeWithoutHoldingIt) {
    const auto messages =
        readAll("Content-Length: 20\r\n\r\n" + std::string(20, 'a') + "Content-Length: 2\r\n\r\n{}", 10);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].status, Status::TooLarge);
    EXPECT_TRUE(messages[0].body.empty());
    EXPECT_EQ(messages[1].body, "{}");
}

TEST(MessageReader, EndsWhereTheStreamEnds) {
    EXPECT_TRUE(readAll("").empty());
    EXPECT_TRUE(readAll("Content-Length: 10\r\n\r\n{\"a\"").empty()); // inside a body
    EXPECT_TRUE(readAll("Content-Len").empty());                      // inside a header
}

TEST(WriteMessage, FramesTheBodyWithItsLengthInBytes) {
    std::ostringstream out;
    writeMessage(out, {{"text", "é"}});
    EXPECT_EQ(out.str(), "Content-Length: 13\r\n\r\n{\"text\":\"é\"}");
    // Bytes that are not UTF-8 are sent as U+FFFD rather than failing.
    std::ostringstream replaced;
    writeMessage(replaced, {{"t", std::string("\xff")}});
    EXPECT_NE(replaced.str().find("\xEF\xBF\xBD"), std::string::npos);
}

} // namespace
} // namespace nirb::lsp
