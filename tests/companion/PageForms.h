#pragma once

#include "ClickedPages.h"
#include "companion/Reg.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A test page written in the old browser's form as today's browsers write it: lower-case tag
// names and every plain attribute value quoted.
inline QString AsTodaysBrowserWrites(const QString &page)
{
    static const QRegularExpression tag("<(/?)([A-Za-z]+)");
    static const QRegularExpression value("([A-Za-z]+)=([^\\s>\"]+)(?=[\\s>])");
    QString out;
    qsizetype last = 0;
    for (auto it = tag.globalMatch(page); it.hasNext();) {
        const auto m = it.next();
        out += page.mid(last, m.capturedStart() - last) + "<" + m.captured(1) +
               m.captured(2).toLower();
        last = m.capturedEnd();
    }
    out += page.mid(last);
    out.replace(value, "\\1=\"\\2\"");
    out.replace("colSpan=", "colspan=");
    return out;
}

// The companion's window opened over a page on the clipboard, as the bookmarklet's click opens
// it after copying the page; the clipboard is emptied after each test.
class PageWindowTest : public ::testing::Test
{
protected:
    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    std::unique_ptr<TForm_Reg> openOn(const QString &page)
    {
        QGuiApplication::clipboard()->setText(AsClickedPage(page));
        auto window = std::make_unique<TForm_Reg>();
        window->Click = TestClick;
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    TestProgramFolder folder;
};
