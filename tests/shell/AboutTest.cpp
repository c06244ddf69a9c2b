/*
 * Shows the About window and checks what showing it fills in, which clicks close it, and how its
 * contact lines follow the stored settings.
 */
#include "platform/settings/Settings.h"
#include "shell/About.h"
#include "support/TestProgramFolder.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(AboutTest, VersionLineIsRebuiltOnShowAndClicksClose)
{
    TestProgramFolder folder;
    TForm_About about;
    // Stale text set before show proves that showing the window rewrites the line; a fresh label
    // could not tell.
    about.Label5->setText("旧文本");
    about.show();
    EXPECT_EQ(about.windowTitle(), "关于");
    EXPECT_EQ(about.Label5->text(), "Zorbin（个人版） 版本：2.3  build 120319");
    EXPECT_EQ(about.size(), QSize(370, 237));

    QTest::mouseClick(about.Image1, Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());

    about.show();
    EXPECT_EQ(about.BitBtn1->text(), "确定[&O]");
    QTest::mouseClick(about.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
}

TEST(AboutTest, ContactLinesShowOnlyWhileTheirSettingsHoldAValue)
{
    TestProgramFolder folder;
    {
        // This window is gone before the settings change, so the second one meets them from its
        // construction on.
        TForm_About about;
        about.show();
        EXPECT_FALSE(about.PhoneLine->isVisible());
        EXPECT_FALSE(about.SiteLine->isVisible());
        EXPECT_TRUE(about.Label5->isVisible());
    }
    Settings::setValue("Maker/SupportPhone", "0571-88888888");
    Settings::setValue("Maker/WebSite", "https://zorbin.example");
    TForm_About about;
    about.show();
    EXPECT_TRUE(about.PhoneLine->isVisible());
    EXPECT_EQ(about.PhoneLine->text(), "联系电话：0571-88888888");
    EXPECT_TRUE(about.SiteLine->isVisible());
    EXPECT_EQ(about.Label2->text(), "https://zorbin.example");
}
