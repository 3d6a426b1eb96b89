#pragma once

// A temporary folder for the core's tests, which have no Qt to make one: made fresh, removed with
// everything in it (folders a test locked included) when it goes.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace nirb::core {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "nirb-core-XXXXXX").string();
        if (const char* made = mkdtemp(pattern.data()))
            m_path = made;
        else
            ADD_FAILURE() << "no temporary folder could be made";
    }
    ~TempFolder() {
        namespace fs = std::filesystem;
        std::error_code ignored;
        // A folder a test made unreadable is opened again first, so that everything in it can go.
        for (auto it = fs::recursive_directory_iterator(m_path, fs::directory_options::skip_permission_denied,
                                                        ignored);
             it != fs::recursive_directory_iterator(); it.increment(ignored)) {
            if (it->is_directory(ignored) && !it->is_symlink(ignored))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // Writes bytes as the file name (folders made as needed) and gives its path.
    std::string write(const std::string& name, const std::string& bytes = "x") const {
        const std::filesystem::path file = m_path / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        return file.string();
    }

private:
    std::filesystem::path m_path;
};

} // namespace nirb::core
