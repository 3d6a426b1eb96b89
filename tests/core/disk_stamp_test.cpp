#include "core/disk_stamp.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace nirb::core {
namespace {

TEST(DiskStamp, TellsUnchangedChangedAndMissingByTheBytes) {
    const TempFolder folder;
    const std::filesystem::path file = folder.path() / "unit.fbi";
    const std::string read = "[UNITINFO]\r\n{\r\n\tA=1;\r\n}\r\n";
    const FileIdentity stamp = identityOf(read);
    struct Case {
        const char* what;
        std::optional<std::string> onDisk; // nothing: no file
        DiskState state;
    };
    const Case cases[] = {
        {"the same bytes", read, DiskState::Unchanged},
        {"another size", read + "\r\n", DiskState::Changed},
        {"the same size, other bytes", "[UNITINFO]\r\n{\r\n\tA=2;\r\n}\r\n", DiskState::Changed},
        {"deleted", std::nullopt, DiskState::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(file);
        if (c.onDisk)
            folder.write("unit.fbi", *c.onDisk);
        const DiskCheck check = checkOnDisk(file.string(), stamp);
        EXPECT_EQ(check.state, c.state);
        if (c.onDisk) {
            EXPECT_EQ(check.bytes, *c.onDisk) << "what is on disk, for reading again or merging";
            EXPECT_EQ(check.now, identityOf(*c.onDisk));
        }
    }
}

TEST(DiskStamp, AFolderInThePlaceOfTheFileCannotBeRead) {
    const TempFolder folder;
    std::filesystem::create_directory(folder.path() / "unit.fbi");
    const DiskCheck check = checkOnDisk((folder.path() / "unit.fbi").string(), identityOf("A=1;"));
    EXPECT_EQ(check.state, DiskState::Unreadable);
    EXPECT_TRUE(check.error);
}

TEST(DiskStamp, AFileLargerThanAnyReadHasChanged) {
    const TempFolder folder;
    const std::filesystem::path file = folder.path() / "unit.fbi";
    folder.write("unit.fbi", std::string(64, 'x'));
    EXPECT_EQ(checkOnDisk(file.string(), identityOf(std::string(64, 'x')), 16).state, DiskState::Changed);
}

TEST(DiskStamp, TheIdentityIsTheBytesSizeAndHash) {
    EXPECT_EQ(identityOf("A=1;"), identityOf(std::string("A=1;")));
    EXPECT_NE(identityOf("A=1;"), identityOf("A=2;"));
    EXPECT_EQ(identityOf("A=1;").size, 4u);
}

} // namespace
} // namespace nirb::core
