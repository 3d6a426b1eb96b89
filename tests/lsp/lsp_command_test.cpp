#include "lsp/lsp_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace nirb::lsp {
namespace {

using ::testing::HasSubstr;

std::string framed(const std::string& body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

struct CommandRun {
    int status = -1;
    std::string out, err;
};

CommandRun runCommand(const std::vector<std::string>& arguments, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    CommandRun result;
    result.status = runLspCommand(arguments, {{}, in, out, err});
    result.out = out.str();
    result.err = err.str();
    return result;
}

TEST(LspCommand, ServesASessionWithTheCatalogNamed) {
    const CommandRun session =
        runCommand({"--lsp", "--catalog", NIRB_TEST_DATA_DIR "/check-catalog.cfg"},
                   framed(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})") +
                       framed(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})") +
                       framed(R"({"jsonrpc":"2.0","method":"exit"})"));
    EXPECT_EQ(session.status, 0);
    EXPECT_THAT(session.out, HasSubstr(R"("capabilities":)"));
    EXPECT_THAT(session.out, HasSubstr(R"({"id":2,"jsonrpc":"2.0","result":null})"));
    EXPECT_EQ(session.err, "");
}

TEST(LspCommand, RefusesAWrongCommandLineOrCatalog) {
    const CommandRun unknown = runCommand({"--lsp", "--verbose"}, "");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_THAT(unknown.err, HasSubstr("unknown argument '--verbose'"));
    const CommandRun missing = runCommand({"--lsp", "--catalog=/nonexistent/nirb.cfg"}, "");
    EXPECT_EQ(missing.status, 2);
    EXPECT_THAT(missing.err, HasSubstr("cannot read '/nonexistent/nirb.cfg'"));
    EXPECT_EQ(missing.out, "");
}

TEST(LspCommand, IsAskedForByItsOptionBeforeAnyDoubleDash) {
    struct Case {
        std::vector<const char*> arguments;
        bool lsp;
    };
    const Case cases[] = {
        {{"nirb", "--lsp"}, true},
        {{"nirb", "--catalog", "x.cfg", "--lsp"}, true},
        {{"nirb", "--", "--lsp"}, false},
        {{"nirb", "tank.fbi"}, false},
    };
    for (const Case& item : cases) {
        std::vector<char*> argv;
        for (const char* argument : item.arguments)
            argv.push_back(const_cast<char*>(argument));
        EXPECT_EQ(isLspCommand(int(argv.size()), argv.data()), item.lsp) << item.arguments.back();
    }
}

} // namespace
} // namespace nirb::lsp
