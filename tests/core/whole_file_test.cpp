#include "core/whole_file.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace nirb::core {
namespace {

namespace fs = std::filesystem;

class WholeFile : public testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes) {
        return m_folder.write(name, bytes);
    }

    TempFolder m_folder;
    const std::filesystem::path& m_dir = m_folder.path();
};

TEST_F(WholeFile, ReadsEveryByte) {
    // Larger than one read chunk, with NUL bytes, CR and LF, all of which must come back untouched.
    std::string bytes;
    for (int round = 0; round < 1000; ++round) {
        for (int byte = 0; byte <= 0xFF; ++byte) {
            bytes.push_back(static_cast<char>(byte));
        }
    }
    const FileBytes file = readWholeFile(write("all bytes.fbi", bytes));
    EXPECT_TRUE(file.opened);
    EXPECT_FALSE(file.error) << file.error.message();
    EXPECT_EQ(file.bytes, bytes);
}

TEST_F(WholeFile, ReadsAnEmptyFile) {
    const FileBytes file = readWholeFile(write("empty.fbi", ""));
    EXPECT_TRUE(file.opened);
    EXPECT_FALSE(file.error);
    EXPECT_TRUE(file.bytes.empty());
}

TEST_F(WholeFile, MissingFileGivesTheSystemReason) {
    const FileBytes file = readWholeFile((m_dir / "missing.fbi").string());
    EXPECT_FALSE(file.opened);
    EXPECT_EQ(file.error, std::errc::no_such_file_or_directory);
    EXPECT_EQ(file.error.message(), "No such file or directory");
    EXPECT_TRUE(file.bytes.empty());
}

TEST_F(WholeFile, FolderIsRefused) {
    fs::create_directory(m_dir / "units.fbi");
    const FileBytes file = readWholeFile((m_dir / "units.fbi").string());
    EXPECT_FALSE(file.opened);
    EXPECT_EQ(file.error, std::errc::is_a_directory);
    EXPECT_EQ(file.error.message(), "Is a directory");
    EXPECT_TRUE(file.bytes.empty());
}

} // namespace
} // namespace nirb::core
