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
    ASSERT_EQ(scripted.shown().size(), 5);
    EXPECT_EQ(scripted.shown().first().title, "请确认");
    EXPECT_EQ(scripted.shown().last().title, "错误");
    EXPECT_EQ(scripted.shown().last().icon, UserDialogs::Icon::Error);
    EXPECT_EQ(scripted.lastText(), "坏了");
}
