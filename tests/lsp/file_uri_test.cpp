#include "lsp/file_uri.h"

#include <gtest/gtest.h>

namespace nirb::lsp {
namespace {

TEST(FileUri, PathsAndUrisGoBothWays) {
    const std::string paths[] = {"/mods/tank.fbi", "/my mods/Weapons #1/guns.tdf",
                                 "/d\xC3\xA9j\xC3\xA0/x%y.fbi"};
    for (const std::string& path : paths)
        EXPECT_EQ(pathOfUri(uriOfPath(path)), path);
    EXPECT_EQ(uriOfPath("/my mods/a.fbi"), "file:///my%20mods/a.fbi");
}

TEST(FileUri, ReadsWhatClientsSendAndRefusesTheRest) {
    EXPECT_EQ(pathOfUri("file:///a/b%20c.fbi"), "/a/b c.fbi");
    EXPECT_EQ(pathOfUri("FILE:///a/%c3%a9.fbi"), "/a/\xC3\xA9.fbi");
    EXPECT_EQ(pathOfUri("file://localhost/a.fbi"), "/a.fbi");
    for (const char* uri : {"untitled:Untitled-1", "file://server/share/a.fbi", "file:///a%2", "file:///a%zz",
                            "file:///a%00b", "file:"})
        EXPECT_EQ(pathOfUri(uri), std::nullopt) << uri;
}

} // namespace
} // namespace nirb::lsp
