#pragma once

#include "shell/check_command.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace nirb::shell::checktest {

namespace fs = std::filesystem;

inline const std::string kData = NIRB_TEST_DATA_DIR;

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

inline Result check(const std::vector<std::string>& arguments, const std::vector<std::string>& installed = {},
                    const std::string& stepSummary = {}) {
    std::ostringstream out, err;
    Result result;
    result.status = runCheckCommand(arguments, {installed, out, err, stepSummary});
    result.out = out.str();
    result.err = err.str();
    return result;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs in a fresh working folder, holding a copy of the fixture mod; the old folder comes back at the end.
class CheckCommand : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "nirb-check-XXXXXX").string();
        m_work = mkdtemp(pattern.data());
        m_previous = fs::current_path();
        fs::copy(kData + "/check-mod", m_work / "mod", fs::copy_options::recursive);
        fs::copy_file(kData + "/check-catalog.cfg", m_work / "catalog.cfg");
        fs::current_path(m_work);
    }
    void TearDown() override {
        fs::current_path(m_previous);
        fs::remove_all(m_work);
    }
    fs::path m_work;
    fs::path m_previous;
};

// The fixture mod's problems as text lines.
inline const char* const kModProblems =
    "mod/units/armtank.fbi:6:10: warning: Weapon 'HEAVY_LASR' is not defined in this mod's weapons "
    "[undefined-weapon]\n"
    "mod/units/armtank.fbi:8:2: warning: 'BuildTime' is set twice in [UNITINFO] (lines 5 and 8) [set-twice]\n"
    "mod/units/nested/corscout.Fbi:5:2: warning: Unknown field 'FlareEfficieny'; did you mean "
    "'FlareEfficiency'? [unknown-field]\n";

} // namespace nirb::shell::checktest
