/*
 * Drives four small dialog windows and checks their captions, texts and results. The confirm box
 * blocks in exec(), so its answer is queued on a zero timer beforehand; the other windows are set
 * up and read directly, without an event loop of their own.
 */
#include "ui/Importprocess.h"
#include "ui/ShowMemo.h"
#include "ui/StopOrGo.h"
#include "ui/Waiting.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(StopOrGoTest, OnlyConfirmGivesOne)
{
    {
        TForm_StopOrGo box;
        EXPECT_EQ(box.windowTitle(), "请确认");
        // Fires once exec() runs its event loop; queued after exec(), it would never get to close
        // the box.
        QTimer::singleShot(0, &box, [&] {
            // Focus needs an active window, which a test run may not have, so being the default
            // button counts too.
            EXPECT_TRUE(box.Button1->hasFocus() || box.Button1->isDefault());
            QTest::mouseClick(box.findChild<QPushButton *>("Button1"), Qt::LeftButton);
        });
        box.exec();
        EXPECT_EQ(box.ConfirmResult, 1);
    }
    for (const char *closer : {"Button2", "escape", "close"}) {
        TForm_StopOrGo box;
        // Capturing closer by reference holds because exec() runs the lambda within the same pass
        // of the loop.
        QTimer::singleShot(0, &box, [&] {
            if (QByteArray(closer) == "Button2")
                QTest::mouseClick(box.findChild<QPushButton *>("Button2"), Qt::LeftButton);
            else if (QByteArray(closer) == "escape")
                QTest::keyClick(&box, Qt::Key_Escape);
            else
                box.close();
        });
        box.exec();
        EXPECT_EQ(box.ConfirmResult, 0) << closer;
    }
}

TEST(StopOrGoTest, CopyTakesTheWholeValue)
{
    TForm_StopOrGo box;
    box.Edit1->setText("A001-红色");
    // Selects only "A0", so a copy of the selection alone would fail below.
    box.Edit1->setSelection(0, 2);
    QTest::mouseClick(box.findChild<QToolButton *>("SpeedButton1"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "A001-红色");
}

TEST(SmallWindowsTest, CaptionsAndTexts)
{
    TForm_Importprocess progress;
    EXPECT_EQ(progress.windowTitle(), "处理中...   请耐心等待");
    progress.ProgressBar1->setRange(0, 0);
    progress.step(); // an empty range stays empty
    EXPECT_EQ(progress.ProgressBar1->value(), 0);
    progress.ProgressBar1->setRange(0, 3);
    progress.step();
    EXPECT_EQ(progress.ProgressBar1->value(), 1);

    TForm_waiting waiting;
    EXPECT_EQ(waiting.StaticText1->text(), "处理中，请等待...");
    waiting.showText("退出中，请稍候...");
    EXPECT_EQ(waiting.StaticText1->text(), "退出中，请稍候...");
    waiting.hide();

    QPlainTextEdit callerMemo;
    callerMemo.setPlainText("第一行\n第二行");
    TForm_ShowMemo viewer;
    viewer.MemoText = callerMemo.toPlainText();
    // MemoText is set first: once shown, Memo1 must hold it, its one newline making two blocks.
    viewer.show();
    EXPECT_EQ(viewer.windowTitle(), "显示");
    EXPECT_EQ(viewer.Memo1->document()->blockCount(), 2);
    viewer.Memo1->setPlainText("changed");
    EXPECT_EQ(callerMemo.toPlainText(), "第一行\n第二行");
}
