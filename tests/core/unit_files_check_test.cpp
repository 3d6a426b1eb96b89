#include "core/catalog.h"
#include "core/unit_files_check.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace nirb::core {
namespace {

namespace fs = std::filesystem;

// Threads check the files at once; what comes back is what one thread finds, in the files' order: each
// file's problems, the files that cannot be read, and each mod's unreadable weapon files named once, with
// the first unit of the mod that could be read.
TEST(UnitFilesCheck, ThreadsGiveWhatOneThreadGives) {
    const fs::path folder = fs::temp_directory_path() / ("nirb-files-check-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    std::vector<std::string> paths;
    for (const char* mod : {"first", "second"}) {
        fs::create_directories(folder / mod / "units");
        fs::create_directories(folder / mod / "weapons");
        std::ofstream(folder / mod / "weapons" / "guns.tdf") << "[GUN_" << mod << "]\n{\n[DAMAGE]\n{\n}\n}\n";
        fs::create_symlink(folder / "nowhere.tdf", folder / mod / "weapons" / "lost.tdf");
        // The first unit of each mod cannot be read.
        paths.push_back((folder / mod / "units" / "gone.fbi").string());
        for (int k = 0; k < 60; ++k) {
            const fs::path path = folder / mod / "units" / ("u" + std::to_string(k) + ".fbi");
            std::ofstream unit(path);
            unit << "[UNITINFO]\n{\nName=U" << k << ";\n"
                 << (k % 4 == 0 ? "BuildTme=" : "BuildTime=") << k
                 << ";\nWeapon1=" << (k % 3 == 0 ? "GUN_first" : "ARM_LASER") << ";\n";
            if (k % 5 == 0)
                unit << "BuildTime=1;\nBuildTime=x;\nSomethingElse=1;\n";
            unit << "}\n";
            paths.push_back(path.string());
        }
    }
    Catalog catalog;
    parseCatalog(u"[UNITINFO]\r\nName=x;;;text\r\nBuildTime=1;;;number\r\nWeapon1=x;;;text\r\n"
                 u"[WEAPONS]\r\nARM_LASER;\r\n",
                 catalog);
    catalog.loaded = true;

    for (const bool notes : {false, true}) {
        SCOPED_TRACE(notes);
        UnitFilesCheck single(catalog, notes, 1);
        const std::vector<CheckedUnitFile> one = single.checkFiles(paths);
        ASSERT_EQ(one.size(), paths.size());
        EXPECT_TRUE(one[0].error);
        EXPECT_TRUE(one[0].weaponFailures.empty());
        ASSERT_EQ(one[1].weaponFailures.size(), 1u);
        EXPECT_EQ(fs::path(one[1].weaponFailures[0].path).filename(), "lost.tdf");
        std::size_t problems = 0, notesFound = 0, failures = 0;
        for (const CheckedUnitFile& file : one) {
            problems += file.problemCount;
            notesFound += file.noteCount;
            failures += file.weaponFailures.size();
            // Written whole for a unit whose lines are printed, and not at all for the others.
            if (file.problems.empty())
                EXPECT_TRUE(file.problemCount == 0 && (!notes || file.noteCount == 0));
            else
                EXPECT_EQ(file.problems.size(), file.problemCount + file.noteCount);
        }
        // In each mod: 15 misspelt names, 3 units with a field set twice and 9 with it set three times, each
        // with a wrong value. No weapon name is checked: a weapon file of each mod cannot be read, and the
        // 20 units of the second whose weapon is GUN_first would otherwise count as problems. A note in 12
        // units of each.
        EXPECT_EQ(problems, 2 * (15 + 3 * 2 + 9 * 3u));
        EXPECT_EQ(notesFound, 24u);
        EXPECT_EQ(failures, 2u); // one in each mod
        // A second list of the same mods: their weapon files are not named again.
        const std::vector<CheckedUnitFile> again = single.checkFiles({paths[1]});
        ASSERT_EQ(again.size(), 1u);
        EXPECT_TRUE(again[0].weaponFailures.empty());

        for (const std::size_t threads : {2u, 4u}) {
            SCOPED_TRACE(threads);
            UnitFilesCheck check(catalog, notes, threads);
            const std::vector<CheckedUnitFile> many = check.checkFiles(paths);
            ASSERT_EQ(many.size(), one.size());
            for (std::size_t i = 0; i < one.size(); ++i) {
                SCOPED_TRACE(paths[i]);
                EXPECT_EQ(many[i].error, one[i].error);
                EXPECT_EQ(many[i].problemCount, one[i].problemCount);
                EXPECT_EQ(many[i].noteCount, one[i].noteCount);
                EXPECT_EQ(many[i].problems, one[i].problems);
                ASSERT_EQ(many[i].weaponFailures.size(), one[i].weaponFailures.size());
                for (std::size_t k = 0; k < one[i].weaponFailures.size(); ++k)
                    EXPECT_EQ(many[i].weaponFailures[k].path, one[i].weaponFailures[k].path);
            }
        }
    }
    fs::remove_all(folder);
}

} // namespace
} // namespace nirb::core
