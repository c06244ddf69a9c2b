#include "ui/PlaceholderTips.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

TEST(PlaceholderTipsTest, ACutPlaceholderBecomesTheToolTip)
{
    InstallPlaceholderTips();
    const QString hint = "首次设置或者密码为空无须设置填写旧密码！";
    QLineEdit box;
    box.setPlaceholderText(hint);
    box.resize(80, box.sizeHint().height());
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QCoreApplication::processEvents();
    EXPECT_EQ(box.toolTip(), hint);

    // Wide enough, the hint can be read in the box and the tool tip goes.
    box.resize(box.fontMetrics().horizontalAdvance(hint) + 40, box.height());
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.toolTip().isEmpty(); }, 1000));

    // A new hint is measured again; a tool tip of the box's own stays.
    box.setPlaceholderText(hint + hint);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.toolTip() == hint + hint; }, 1000));
    QLineEdit own;
    own.setToolTip("旧密码");
    own.setPlaceholderText(hint);
    own.resize(80, own.sizeHint().height());
    UpdatePlaceholderTip(&own);
    EXPECT_EQ(own.toolTip(), "旧密码");
}
