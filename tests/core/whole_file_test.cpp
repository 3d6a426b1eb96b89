#include "core/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace nirb::core {
namespace {

namespace fs = std::filesystem;

class WholeFile : public testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        m_dir = fs::temp_directory_path() / ("nirb-core-test-" + std::to_string(random()));
        ASSERT_TRUE(fs::create_directory(m_dir));
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    fs::path m_dir;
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
