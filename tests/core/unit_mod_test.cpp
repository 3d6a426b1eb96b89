#include "core/unit_mod.h"

#include "core/file_listing.h"
#include "core/weapon_file.h"
#include "core/whole_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace nirb::core {
namespace {

namespace fs = std::filesystem;

const std::string kMod = NIRB_TEST_DATA_DIR "/check-mod";

TEST(WeaponFile, NamesTheWeaponsAtTheOutermostLevel) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::u16string> names;
    };
    const Case cases[] = {
        {"headers with their braces",
         "[LASER]\r\n{\r\n\tdamage=5;\r\n}\r\n[ROCKET] {\n}\n",
         {u"LASER", u"ROCKET"}},
        {"sub-sections are no weapons",
         "[GUN]\n{\n [DAMAGE]\n {\n  default=1;\n }\n [x]{[y]{}}\n}\n[B]{}",
         {u"GUN", u"B"}},
        {"blanks around names", "\t[  Wide Gun \t]\n{\n}\n", {u"Wide Gun"}},
        {"comments", "// [OLD]\n{\n}\n[NEW] // [NOT]\n// {\n{\n}\n[C]{ // }\n}\n", {u"NEW", u"C"}},
        {"a header without braces", "[LOOSE]\nx=1;\n{\n}\n[NEXT]\n{\n}\n", {u"NEXT"}},
        {"a header not closed on its line", "[HALF\n]{\n}\n", {}},
        {"an empty header", "[]\n{\n}\n", {}},
        {"a brace too many", "}\n[A]\n{\n}\n}}\n[B]{}\n", {u"A", u"B"}},
        {"a brace not closed", "[A]{\n[B]{}\n", {u"A"}},
        {"bytes of the code page", "[CAF\xC9]{}", {u"CAF\u00C9"}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readWeaponNames(c.bytes), c.names);
    }
}

TEST(UnitMod, IsTheFolderAboveTheUnitsFolderWithWeapons) {
    const std::optional<UnitMod> mod = modOfUnit(kMod + "/units/armtank.fbi");
    ASSERT_TRUE(mod);
    EXPECT_EQ(fs::path(mod->folder), fs::path(kMod).lexically_normal());
    ASSERT_EQ(mod->weaponFolders.size(), 1u);
    EXPECT_EQ(fs::path(mod->weaponFolders[0]).filename(), "Weapons");

    EXPECT_FALSE(modOfUnit(kMod + "/units/nested/corscout.fbi")) << "units/ holds no weapons folder";
    EXPECT_FALSE(modOfUnit("/armtank.fbi"));
}

TEST(UnitMod, ReadsTheWeaponsOfEveryWeaponFile) {
    const ModWeapons weapons = readModWeapons(*modOfUnit(kMod + "/units/armtank.fbi"));
    EXPECT_TRUE(weapons.unreadable.empty());
    for (const char16_t* name : {u"HEAVY_LASER", u"heavy_laser", u"Light_Laser", u"MOD_BLAST", u"mod_blast"})
        EXPECT_TRUE(weapons.defines(name)) << testing::PrintToString(std::u16string(name));
    for (const char16_t* name : {u"DAMAGE", u"default", u"HEAVY_LASR", u"OLD_GUN", u"NOT_A_WEAPON"})
        EXPECT_FALSE(weapons.defines(name)) << testing::PrintToString(std::u16string(name));
    EXPECT_EQ(weapons.size(), 3u);
}

std::vector<std::string> names(const std::vector<std::string>& paths, const fs::path& root) {
    std::vector<std::string> relative;
    for (const std::string& path : paths)
        relative.push_back(fs::path(path).lexically_relative(root).string());
    return relative;
}

TEST(FileListing, ListsUnitsInAnyLetterCaseBelowEveryFolder) {
    TempFolder root;
    root.write("a.fbi");
    root.write("B.FBI");
    root.write("deep/er/c.Fbi");
    root.write("notes.txt");
    root.write("fbi");
    fs::create_directories(root.path() / "folder.fbi");
    root.write("folder.fbi/d.fbi");
    const FileListing listing = listFilesBelow(root.path().string(), ".fbi");
    EXPECT_EQ(names(listing.files, root.path()),
              (std::vector<std::string>{"B.FBI", "a.fbi", "deep/er/c.Fbi", "folder.fbi/d.fbi"}));
    EXPECT_TRUE(listing.unreadable.empty());
}

TEST(FileListing, NamesWhatItCannotReadWithoutOpeningIt) {
    TempFolder root;
    root.write("good.fbi");
    ASSERT_EQ(mkfifo((root.path() / "pipe.fbi").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((root.path() / "pipe.txt").c_str(), 0600), 0);
    fs::create_symlink("nowhere.fbi", root.path() / "dangling.fbi");
    fs::create_directories(root.path() / "loop");
    fs::create_directory_symlink("..", root.path() / "loop" / "up");
    fs::create_symlink("self", root.path() / "self");
    // A socket is made by binding one.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (root.path() / "sock.fbi").string();
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    close(fd);

    const FileListing listing = listFilesBelow(root.path().string(), ".fbi");
    EXPECT_EQ(names(listing.files, root.path()), std::vector<std::string>{"good.fbi"})
        << "the link back up is walked once";
    std::vector<std::string> failed;
    for (const UnreadablePath& failure : listing.unreadable)
        failed.push_back(fs::path(failure.path).filename().string() + ": " + failure.error.message());
    EXPECT_EQ(failed, (std::vector<std::string>{
                          "dangling.fbi: No such file or directory",
                          "pipe.fbi: It is a named pipe, not a regular file.",
                          "self: Too many levels of symbolic links",
                          "sock.fbi: It is a socket, not a regular file.",
                      }));
}

TEST(FileListing, NamesAFolderThatCannotBeListed) {
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser lists every folder";
    TempFolder root;
    root.write("locked/inside.fbi");
    root.write("open.fbi");
    fs::permissions(root.path() / "locked", fs::perms::none);
    const FileListing listing = listFilesBelow(root.path().string(), ".fbi");
    EXPECT_EQ(names(listing.files, root.path()), std::vector<std::string>{"open.fbi"});
    ASSERT_EQ(listing.unreadable.size(), 1u);
    EXPECT_EQ(listing.unreadable[0].error, std::errc::permission_denied);
}

TEST(FileListing, ListsTwentyThousandFiles) {
    TempFolder root;
    for (int folder = 0; folder < 20; ++folder) {
        fs::create_directories(root.path() / std::to_string(folder));
        for (int file = 0; file < 1000; ++file)
            std::ofstream(root.path() / std::to_string(folder) / (std::to_string(file) + ".fbi"));
    }
    const FileListing listing = listFilesBelow(root.path().string(), ".fbi");
    EXPECT_EQ(listing.files.size(), 20000u);
    EXPECT_TRUE(std::is_sorted(listing.files.begin(), listing.files.end()));
}

} // namespace
} // namespace nirb::core
