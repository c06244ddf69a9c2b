/*
 * Opens the program's dialogs through the UserDialogs interface and checks their texts, position
 * and results as the user would meet them. Each asking call blocks in a modal dialog, so the
 * checks are queued on a zero timer beforehand and run inside the dialog's own event loop, where
 * they must also close it. The fixture installs Qt's Chinese translation over an English default
 * locale before each test and removes it afterwards.
 */
#include "platform/dialogs/QtChinese.h"
#include "platform/dialogs/UserDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Qt's dialogs with Qt's Chinese translation on an English desktop.
class QtDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The C locale plays the English desktop and is set before the translation is installed,
        // so any Chinese seen later comes from the installation.
        QLocale::setDefault(QLocale::c());
        ASSERT_TRUE(InstallQtChinese()) << "qtbase_zh_CN.qm missing: install qt6-translations-l10n";
    }
    void TearDown() override
    {
        // Translation and locale belong to the whole process, so both are put back for the tests
        // that follow.
        RemoveQtChinese();
        QLocale::setDefault(QLocale::c());
    }

    // Runs `look` on the modal dialog that `ask` opens, then closes it.
    template <typename Dialog>
    void whileShown(const std::function<void(Dialog *)> &look, const std::function<void()> &ask)
    {
        // Stays false when no modal dialog is up or it is of another type. Dialog must match what
        // `ask` opens, as only a match is rejected, and that rejection is what lets `ask` return.
        bool seen = false;
        // Has to be queued before `ask` is called, because `ask` does not return while its dialog
        // is open.
        QTimer::singleShot(0, [&] {
            if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
                seen = true;
                look(dialog);
                dialog->reject();
            }
        });
        ask();
        EXPECT_TRUE(seen);
    }

    static QStringList buttonTexts(const QWidget *dialog)
    {
        QStringList texts;
        // Hidden buttons are left out and the & that marks a shortcut key is removed. Sorting
        // makes the result independent of the button order, which differs between desktops.
        for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            if (button->isVisible())
                texts << button->text().remove(u'&');
        }
        texts.sort();
        return texts;
    }

    QtUserDialogs qtDialogs;
    UserDialogs &qt = qtDialogs;
};

} // namespace

TEST_F(QtDialogsTest, QtsOwnTextsAreChineseOnAnEnglishDesktop)
{
    QStringList buttons;
    whileShown<QMessageBox>([&](QMessageBox *box) { buttons = buttonTexts(box); },
                            [&] { qt.confirm("确定退出系统吗？"); });
    // Expected in sorted order, by character code, not in the order on the screen.
    EXPECT_EQ(buttons, (QStringList{"取消", "确定"}));
    whileShown<QMessageBox>([&](QMessageBox *box) { buttons = buttonTexts(box); },
                            [&] { qt.confirmYesNo("是否删除？"); });
    EXPECT_EQ(buttons, (QStringList{"否(N)", "是(Y)"}));
    whileShown<QInputDialog>([&](QInputDialog *box) { buttons = buttonTexts(box); },
                             [&] { qt.input("查询", "客户网名："); });
    EXPECT_EQ(buttons, (QStringList{"取消", "确定"}));

    QTemporaryDir folder;
    QStringList labels;
    whileShown<QFileDialog>(
        [&](QFileDialog *dialog) {
            // These are the object names inside Qt's own file dialog. A label that is not found is
            // skipped, and the count of three checked below catches that.
            for (const char *name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
                if (const auto *label = dialog->findChild<QLabel *>(name))
                    labels << label->text();
            }
            // Only the button box is read, since the file dialog has other buttons, such as those
            // for moving between folders.
            buttons.clear();
            if (const auto *box = dialog->findChild<QDialogButtonBox *>())
                buttons = buttonTexts(box);
        },
        [&] { qt.saveFileName("数据备份", folder.filePath("2012-03-19.db"), "数据文件 (*.db)"); });
    ASSERT_EQ(labels.size(), 3);
    for (const QString &label : labels) {
        // One Chinese character is enough; the exact wording is left to Qt's translation.
        EXPECT_TRUE(std::any_of(label.begin(), label.end(), [](QChar c) {
            return c.script() == QChar::Script_Han;
        })) << label.toStdString();
    }
    EXPECT_FALSE(labels.contains("Look in:"));
    EXPECT_TRUE(buttons.contains("取消")) << buttons.join(',').toStdString();
}

TEST_F(QtDialogsTest, BoxesOpenCentredOverTheChildWindowInFront)
{
    QWidget program;
    program.resize(700, 500);
    program.move(60, 40);
    auto *area = new QMdiArea(&program);
    // The area starts 60 pixels down, so its centre lies at 280 and the program window's at 250. A
    // box centred over the wrong one would be some 30 pixels off, well beyond the tolerance of 2
    // below.
    area->setGeometry(0, 60, 700, 440);
    auto *child = area->addSubWindow(new QWidget);
    child->showMaximized();
    program.show();
    // askingWindow() starts from this window, so it has to be set before the first question.
    setProgramWindow(&program);

    EXPECT_EQ(askingWindow(), child);
    QRect shown;
    whileShown<QMessageBox>([&](QMessageBox *box) { shown = box->frameGeometry(); },
                            [&] { qt.message("完成", QString(), UserDialogs::Icon::None); });
    const QRect front(child->mapToGlobal(QPoint(0, 0)), child->size());
    EXPECT_LE((shown.center() - front.center()).manhattanLength(), 2);

    // A modal dialog asks for itself.
    QDialog modal(&program);
    // Runs inside exec() below, while the dialog is the active modal one; the reject ends that
    // loop.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(askingWindow(), &modal);
        modal.reject();
    });
    modal.exec();
    // The window is a local of this test, so the pointer to it is cleared before it is destroyed.
    setProgramWindow(nullptr);
}

// The file list of the file dialog names kinds, sizes and dates in Chinese, not in the
// desktop's English ("Folder", "2 KiB", "13 Dec"); the date column fits a date with its time.
TEST_F(QtDialogsTest, FileListColumnsFollowTheProgramsLocale)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("备份"));
    QFile file(folder.filePath("a.db"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2048, 'x'));
    file.close();
    // Hour and minute have one digit each, which shows whether the column pads them to 08:05.
    const QDateTime stamp(QDate(2012, 3, 19), QTime(8, 5));
    // Opened again because setFileTime needs an open file, and only after the writing is done,
    // which would otherwise move the time on. ReadWrite keeps the 2048 bytes in place.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();

    QStringList headers;
    QMap<QString, QStringList> rows;
    int dateWidth = 0;
    int dateNeeds = 0;
    whileShown<QFileDialog>(
        [&](QFileDialog *dialog) {
            QAbstractItemModel *shown = dialog->proxyModel();
            // A failed ASSERT leaves only this lambda, so whileShown still closes the dialog and
            // the test goes on to the checks after it.
            ASSERT_NE(shown, nullptr);
            const auto *tree = dialog->findChild<QTreeView *>("treeView");
            ASSERT_NE(tree, nullptr);
            // The file system model reads the folder in a thread of its own.
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return shown->rowCount(tree->rootIndex()) >= 2; }, 10000));
            for (int column = 0; column < 4; ++column)
                headers << shown->headerData(column, Qt::Horizontal).toString();
            dateWidth = tree->columnWidth(3);
            // A sample of full length, with two digits in every part. The check at the end asks
            // for 8 pixels more, so that the text does not touch the column's edge.
            dateNeeds = tree->fontMetrics().horizontalAdvance("2026-12-13 23:59");
            for (int row = 0; row < shown->rowCount(tree->rootIndex()); ++row) {
                QStringList cells;
                for (int column = 1; column < 4; ++column)
                    cells << shown->index(row, column, tree->rootIndex()).data().toString();
                // Keyed by name, because the order of the rows is not under test. The cells hold
                // size, kind and date, so value(1) is the kind.
                rows.insert(shown->index(row, 0, tree->rootIndex()).data().toString(), cells);
            }
        },
        [&] { qt.openFileName("数据恢复", folder.path(), "数据文件 (*.db)"); });
    EXPECT_EQ(headers, (QStringList{"名称", "大小", "类型", "修改日期"}));
    ASSERT_TRUE(rows.contains("备份")) << rows.keys().join(',').toStdString();
    EXPECT_EQ(rows.value("备份").value(1), "文件夹");
    EXPECT_EQ(rows.value("a.db"), (QStringList{"2.0 kB", "DB 文件", "2012-03-19 08:05"}));
    EXPECT_GE(dateWidth, dateNeeds + 8);
}

// The font dialog carries the colour the Qt font page lacks; both come back on OK, nothing on
// Cancel.
TEST_F(QtDialogsTest, FontDialogGivesTheFontWithItsColour)
{
    QFont start = QApplication::font();
    start.setPointSize(11);
    // whileShown does not serve here, since it rejects the dialog and this case needs OK.
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        auto *page = box->findChild<QFontDialog *>("fontPage");
        ASSERT_NE(page, nullptr);
        QFont wanted = page->currentFont();
        // Only the size changes, from 11 to 14, so the family must come back as it was given.
        wanted.setPointSize(14);
        page->setCurrentFont(wanted);
        // The colour button opens the colour dialog over the font dialog.
        QTimer::singleShot(0, [] {
            // Runs while click() below is still waiting in the colour dialog, which by then is the
            // active modal widget in place of the font dialog.
            auto *colours = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(colours, nullptr);
            colours->setCurrentColor(Qt::red);
            colours->accept();
        });
        box->findChild<QToolButton *>("colourButton")->click();
        // Reached only once the colour dialog has closed, so the font dialog is accepted with the
        // new colour already in it.
        static_cast<QDialog *>(box)->accept();
    });
    const std::optional<FontChoice> chosen = qt.chooseFont({start, Qt::black});
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->font.pointSize(), 14);
    EXPECT_EQ(chosen->font.family(), start.family());
    EXPECT_EQ(chosen->colour, QColor(Qt::red));

    QStringList buttons;
    // whileShown rejects the dialog, which is the same as Cancel: no choice comes back, not the
    // starting font.
    whileShown<QDialog>([&](QDialog *box) { buttons = buttonTexts(box); },
                        [&] { EXPECT_FALSE(qt.chooseFont({start, Qt::black}).has_value()); });
    EXPECT_TRUE(buttons.contains("取消")) << buttons.join(',').toStdString();
}

TEST_F(QtDialogsTest, ColourDialogGivesTheChosenColour)
{
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The dialog must open on the colour passed in, so that accepting it untouched keeps that
        // colour.
        EXPECT_EQ(dialog->currentColor(), QColor(216, 244, 245));
        dialog->setCurrentColor(QColor(0, 0, 255));
        dialog->accept();
    });
    EXPECT_EQ(qt.chooseColour(QColor(216, 244, 245)), QColor(0, 0, 255));
    // Nothing to look at here; only the rejection matters, which must give no colour instead of
    // the white it started with.
    whileShown<QColorDialog>([](QColorDialog *) {},
                             [&] { EXPECT_FALSE(qt.chooseColour(Qt::white).has_value()); });
}
