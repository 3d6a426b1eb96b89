#include "forms/caption_metrics.h"
#include "forms/forms_style.h"

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QStyle>

#include <gtest/gtest.h>

// The test program installs the look as the program does (see the test entry point).

TEST(FormsLook, ApplicationFontIsTheLabelsPlainFont) {
    const QFont font = QApplication::font();
    EXPECT_FALSE(font.kerning());
    EXPECT_TRUE(font.styleStrategy() & QFont::PreferNoShaping);
    EXPECT_EQ(font, nirb::forms::plainFont(font)); // nothing more to take away
    ASSERT_NE(dynamic_cast<nirb::forms::FormsStyle*>(QApplication::style()), nullptr);
}

// The look keeps the style the application would have had, whatever it is, underneath.
TEST(FormsLook, KeepsTheApplicationsStyleUnderneath) {
    const auto* installed = dynamic_cast<nirb::forms::FormsStyle*>(QApplication::style());
    ASSERT_NE(installed, nullptr);
    const QString original = installed->baseStyle()->name();
    ASSERT_FALSE(original.isEmpty());
    for (const QString& key : {QStringLiteral("windows"), original}) {
        QApplication::setStyle(key);
        nirb::forms::installFormsLook();
        auto* style = dynamic_cast<nirb::forms::FormsStyle*>(QApplication::style());
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->baseStyle()->name(), key);
    }
    // Installed twice, the look does not stack a style over itself.
    nirb::forms::installFormsLook();
    auto* again = dynamic_cast<nirb::forms::FormsStyle*>(QApplication::style());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(dynamic_cast<nirb::forms::FormsStyle*>(again->baseStyle()), nullptr);
    EXPECT_EQ(again->baseStyle()->name(), original);
}

// The overflow arrows are drawn: visible pixels at both sizes, and the vertical arrow is the horizontal one
// turned, not the same picture.
TEST(FormsLook, DrawsTheMenuBarOverflowArrows) {
    QStyle* style = QApplication::style();
    const QIcon right = style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    const QIcon down = style->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton);
    for (const int size : {16, 32}) {
        const QImage image = right.pixmap(size, size).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        int opaque = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                opaque += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
        EXPECT_GT(opaque, size) << size;
        EXPECT_NE(image, down.pixmap(size, size).toImage()) << size;
    }
}

TEST(FormsLook, LeavesEveryOtherIconToTheBaseStyle) {
    QStyle* style = QApplication::style();
    EXPECT_FALSE(style->standardIcon(QStyle::SP_DialogOkButton).isNull());
    EXPECT_FALSE(style->standardIcon(QStyle::SP_ArrowUp).isNull());
}

// A menu bar too narrow for its menus shows the drawn arrow on its overflow button.
TEST(FormsLook, NarrowMenuBarShowsTheOverflowButton) {
    QMenuBar bar;
    bar.setNativeMenuBar(false);
    for (const char* title : {"&File", "&Edit", "&View", "&Help"})
        bar.addMenu(QString::fromLatin1(title));
    bar.resize(40, bar.sizeHint().height());
    bar.show();
    QApplication::processEvents();
    bool found = false;
    for (const QWidget* child : bar.findChildren<QWidget*>())
        found =
            found || (child->isVisible() && child->objectName() == QLatin1String("qt_menubar_ext_button"));
    EXPECT_TRUE(found);
}
