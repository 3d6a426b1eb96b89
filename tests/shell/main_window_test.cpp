#include "shell/main_window.h"
#include "support/fake_services.h"
#include "support/temp_workdir.h"

#include <gtest/gtest.h>

using namespace nirb;

TEST(MainWindow, OpensWithDefaultPlacementAndReadsTheShippedCatalog) {
    test::TempWorkDir work;
    work.copyFrom(test::shippedData("nirb.cfg"), "nirb.cfg");
    test::FakeServices fakes;
    shell::MainWindow window(fakes.services);
    window.showForm();
    EXPECT_EQ(window.windowWidth(), 6500);
    EXPECT_EQ(window.windowHeight(), 6500);
    EXPECT_TRUE(window.editor().catalog().loaded);
    EXPECT_TRUE(fakes.messages.shown.empty());
    EXPECT_EQ(window.editor().metrics().rowHeight, 285);
    window.unload();
}
