#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

TEST(ScriptedDialogsTest, AnswersInOrderAndRecordsWhatWasShown)
{
    ScriptedDialogs scripted;
    UserDialogs &d = scripted;
    scripted.answer(UserDialogs::Answer::Ok);
    scripted.answerText("typed");
    EXPECT_TRUE(d.confirm("确定退出系统吗？"));
    EXPECT_EQ(d.input("t", "p").value(), "typed");
    // Nothing left to answer: the user cancels.
    EXPECT_FALSE(d.confirmYesNo("again?"));
    EXPECT_FALSE(d.input("t", "p").has_value());
    d.error("坏了");
    // Two answered calls, two cancelled ones and the error message make five.
    ASSERT_EQ(scripted.shown().size(), 5);
    EXPECT_EQ(scripted.shown().first().title, "请确认");
    EXPECT_EQ(scripted.shown().last().title, "错误");
    EXPECT_EQ(scripted.shown().last().icon, UserDialogs::Icon::Error);
    EXPECT_EQ(scripted.lastText(), "坏了");
}

TEST(ScriptedDialogsTest, FontAndColourChoicesAnswerInOrderAndCancel)
{
    ScriptedDialogs scripted;
    UserDialogs &d = scripted;
    QFont chosen("黑体");
    chosen.setPointSize(14);
    scripted.answerFont(chosen, Qt::red);
    scripted.answerColour(Qt::yellow);
    scripted.answerCancel();
    // Left for the second colour request: the cancel before it is used up by the second font
    // request.
    scripted.answerText("not a colour");

    const std::optional<FontChoice> font = d.chooseFont({QFont("宋体"), Qt::black});
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->font.family(), "黑体");
    EXPECT_EQ(font->font.pointSize(), 14);
    EXPECT_EQ(font->colour, QColor(Qt::red));
    EXPECT_EQ(d.chooseColour(Qt::white), QColor(Qt::yellow));
    EXPECT_FALSE(d.chooseFont({}).has_value());
    // An answer of another kind cancels too.
    EXPECT_FALSE(d.chooseColour(Qt::white).has_value());

    ASSERT_EQ(scripted.shown().size(), 4);
    EXPECT_EQ(scripted.shown().at(0).kind, ScriptedDialogs::Kind::Font);
    // For a font the record keeps the family name proposed, for a colour its #rrggbb text.
    EXPECT_EQ(scripted.shown().at(0).initial, "宋体");
    EXPECT_EQ(scripted.shown().at(1).kind, ScriptedDialogs::Kind::Colour);
    EXPECT_EQ(scripted.shown().at(1).initial, "#ffffff");
}

TEST(ScriptedDialogsTest, RecordsWhatTheBoxesProposed)
{
    ScriptedDialogs scripted;
    UserDialogs &d = scripted;
    // No answers are queued, so all three calls are cancelled; only the proposals they recorded
    // matter here.
    d.saveFileName("导出", "/home/seller/2012-03-19_记事.txt", "文本文件 (*.txt)");
    d.openFileName("打开", "/home/seller/a.xls", "*.xls");
    d.input("查找", "请输入要查找的关键词:  ", "上次");
    ASSERT_EQ(scripted.shown().size(), 3);
    EXPECT_EQ(scripted.shown().at(0).initial, "/home/seller/2012-03-19_记事.txt");
    EXPECT_EQ(scripted.shown().at(1).initial, "/home/seller/a.xls");
    EXPECT_EQ(scripted.shown().at(2).initial, "上次");
}
