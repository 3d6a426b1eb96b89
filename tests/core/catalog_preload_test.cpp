/*
 * Tests CatalogPreload, which is built with a path and a byte limit and hands over a parsed
 * Catalog through take(), once and only for that same path. The fixture writes the catalog file
 * into a temporary folder and compares what is taken with parseCatalogBytes of the same bytes.
 * Where the preload cannot serve, take() returns nothing and the caller reads the file itself:
 * another path, a missing file, a folder, or a file over the limit. A file rewritten after the
 * preload starts must never yield the old contents.
 */
#include "core/catalog_preload.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace nirb::core {
namespace {

namespace fs = std::filesystem;

// Two fields in [UNITINFO] and two weapons, with lines ended by CRLF.
const std::string kCatalog = "[UNITINFO]\r\nUnitName=;Internal name;Help for UnitName.\r\n"
                             "Weapon1=;First weapon\r\n[WEAPONS]\r\nGUN;\r\nLASER;\r\n";

class CatalogPreloadTest : public testing::Test {
protected:
    // Every call writes the same name, nirb.cfg, so a later write replaces what an earlier one put
    // there.
    std::string write(const std::string& bytes) const { return m_folder.write("nirb.cfg", bytes); }
    // The reference result: the same bytes parsed directly, with no preload involved.
    static Catalog parsed(const std::string& bytes) {
        Catalog catalog;
        parseCatalogBytes(bytes, catalog);
        return catalog;
    }
    // Names, tips, help and weapons are compared; the taken catalog must still be unloaded,
    // because lookups stay blind until the taker sets the flag.
    static void expectSame(const Catalog& taken, const Catalog& expected) {
        EXPECT_EQ(taken.fieldNames, expected.fieldNames);
        EXPECT_EQ(taken.fieldTips, expected.fieldTips);
        EXPECT_EQ(taken.fieldHelp, expected.fieldHelp);
        EXPECT_EQ(taken.weaponList, expected.weaponList);
        EXPECT_FALSE(taken.loaded) << "whoever takes it says when it is loaded";
    }

    TempFolder m_folder;
    // Members are initialised in declaration order, so this reference binds only after m_folder
    // exists.
    const fs::path& m_dir = m_folder.path();
};

TEST_F(CatalogPreloadTest, HandsOverTheCatalogOfItsFileOnce) {
    const std::string path = write(kCatalog);
    // The limit of 1 << 20 bytes is far above the size of kCatalog, so only the path decides.
    CatalogPreload preload(path, 1 << 20);
    std::optional<Catalog> taken = preload.take(path);
    ASSERT_TRUE(taken.has_value());
    expectSame(*taken, parsed(kCatalog));
    EXPECT_EQ(findField(*taken, u"unitname"), -1) << "nothing is found before it is marked loaded";
    taken->loaded = true;
    const std::int32_t index = findField(*taken, u"unitname");
    ASSERT_GE(index, 0);
    EXPECT_EQ(taken->fieldNames[std::size_t(index)], u"UnitName") << "the taken catalog's names are indexed";
    // The catalog is given up by the first take, so the same path asked for again returns nothing.
    EXPECT_FALSE(preload.take(path).has_value()) << "a second taker reads the file itself";
}

TEST_F(CatalogPreloadTest, LeavesWhatItCannotReadToAnOrdinaryRead) {
    const std::string path = write(kCatalog);
    struct Case {
        const char* what;
        std::string preloaded; // the file the preload reads
        std::string wanted;    // the file the taker wants
        std::uintmax_t maxBytes;
    };
    // The last case sets the limit one byte below the file's size, which is enough for the preload
    // to skip it.
    const Case cases[] = {
        {"another file is wanted", path, (m_dir / "other.cfg").string(), 1 << 20},
        {"a missing file", (m_dir / "missing.cfg").string(), (m_dir / "missing.cfg").string(), 1 << 20},
        {"a folder", m_dir.string(), m_dir.string(), 1 << 20},
        {"a file larger than allowed", path, path, kCatalog.size() - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CatalogPreload preload(c.preloaded, c.maxBytes);
        EXPECT_FALSE(preload.take(c.wanted).has_value());
    }
}

TEST_F(CatalogPreloadTest, NeverHandsOverACatalogItsFileNoLongerHolds) {
    const std::string changed = kCatalog + "ROCKET;\r\n";
    // The write races the preload's read, so the check is repeated over 20 rounds to let the
    // timing vary.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const std::string path = write(kCatalog);
        CatalogPreload preload(path, 1 << 20);
        // Written while the read runs or after it: the catalog taken, if any, is the one the file now holds.
        write(changed);
        const std::optional<Catalog> taken = preload.take(path);
        // Getting nothing is allowed; only a catalog that no longer matches the file fails.
        if (taken.has_value())
            expectSame(*taken, parsed(changed));
    }
}

} // namespace
} // namespace nirb::core
