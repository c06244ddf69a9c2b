#include "SystemCommandsScope.h"

#include "platform/sheet/SheetWriter.h"
#include "shell/Main.h"
#include "support/MainWindowScope.h"
#include "support/SourcePaths.h"
#include "support/TestProgramFolder.h"
#include "system/DataInput.h"
#include "system/InputGoods.h"
#include "system/SystemCommands.h"
#include "ui/InputExcel.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace datainputtest {

QString fixture(const char *name)
{
    return QString::fromUtf8(ZorbinTestSourceDir) + QStringLiteral("/platform/fixtures/") +
           QString::fromUtf8(name);
}

QString writeBook(TestProgramFolder &folder, const QString &name, const QStringList &sheets)
{
    const QString path = folder.filePath(name);
    Sheet::WorkbookWriter book(path);
    for (const QString &sheet : sheets)
        book.addSheet(sheet);
    book.writeText(0, 0, "编号");
    EXPECT_TRUE(book.save());
    return path;
}

// 下一步 checks the file, the kind and the sheet in that order and names only the first that
// is missing; the dialog stays open and hands nothing over.
TEST(DataInputTest, NextNamesTheFirstMissingChoice)
{
    TestProgramFolder folder;
    const QString book = writeBook(folder, "资料.xlsx", {"商品"});
    const struct
    {
        const char *name;
        bool file;
        bool kind;
        const char *sheet;
        const char *message;
    } cases[] = {{"no file, no kind", false, false, "", "您要导入的数据不存在！"},
                 {"no file", false, true, "商品", "您要导入的数据不存在！"},
                 {"no kind", true, false, "", "请选择要导入的数据类型！"},
                 {"no sheet", true, true, "", "请选择数据表(Sheet)!"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        folder.dialogs().clear();
        TForm_dataInput dialog;
        dialog.show();
        dialog.suiEdit1->setText(c.file ? book : folder.filePath("none.xls"));
        dialog.RadioButton1->setChecked(c.kind);
        dialog.suiComboBox1->setEditText(c.sheet);
        QTest::mouseClick(dialog.suiButton1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().texts(), QStringList{c.message});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.ImportKind, "0");
        EXPECT_EQ(dialog.ExcelConnStr, "");
    }
}

// Each kind hands over the workbook's connection string and the sheet as typed; 取消 and the
// close box leave the kind at "0".
TEST(DataInputTest, NextHandsOverKindWorkbookAndSheet)
{
    TestProgramFolder folder;
    const QString book = writeBook(folder, "客户 资料.xlsx", {"商品", "客户"});
    for (const auto &[button, kind] : {std::pair{1, "1"}, std::pair{2, "2"}}) {
        TForm_dataInput dialog;
        EXPECT_EQ(dialog.ImportKind, "");
        dialog.show();
        EXPECT_EQ(dialog.ImportKind, "0");
        EXPECT_FALSE(dialog.RadioButton1->isChecked() || dialog.RadioButton2->isChecked());
        dialog.suiEdit1->setText(book);
        (button == 1 ? dialog.RadioButton1 : dialog.RadioButton2)->setChecked(true);
        dialog.suiComboBox1->setEditText("不在列表里");
        QTest::mouseClick(dialog.suiButton1, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.ImportKind, kind);
        EXPECT_EQ(dialog.SheetName, "不在列表里");
        EXPECT_EQ(dialog.ExcelConnStr, ExcelConnectionString(book));
        EXPECT_TRUE(dialog.ExcelConnStr.endsWith("Persist Security Info=False"));

        dialog.show();
        QTest::mouseClick(dialog.suiButton2, Qt::LeftButton);
        EXPECT_EQ(dialog.ImportKind, "0");
        dialog.show();
        dialog.close();
        EXPECT_EQ(dialog.ImportKind, "0");
    }
}

// "..." lists the workbook's sheets, the old .xls format included; a second workbook replaces
// the list; a file that is no workbook says so and keeps the list.
TEST(DataInputTest, BrowsingListsTheSheets)
{
    TestProgramFolder folder;
    TForm_dataInput dialog;
    dialog.show();
    folder.dialogs().answerText(fixture("sheets.xls"));
    QTest::mouseClick(dialog.SpeedButton1, Qt::LeftButton);
    ASSERT_EQ(dialog.suiComboBox1->count(), 2);
    EXPECT_EQ(dialog.suiComboBox1->itemText(0), "订单");
    EXPECT_EQ(dialog.suiComboBox1->currentText(), "");

    folder.dialogs().answerText(writeBook(folder, "b.xlsx", {"只有一张"}));
    QTest::mouseClick(dialog.SpeedButton1, Qt::LeftButton);
    ASSERT_EQ(dialog.suiComboBox1->count(), 1);
    EXPECT_EQ(dialog.suiComboBox1->itemText(0), "只有一张");

    const QString junk = folder.filePath("junk.xls");
    {
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("PK\x03\x04", 4) + QByteArray(200, '\x7f'));
    }
    folder.dialogs().clear();
    folder.dialogs().answerText(junk);
    QTest::mouseClick(dialog.SpeedButton1, Qt::LeftButton);
    // The reader's own message; the path stays in the box.
    EXPECT_FALSE(folder.dialogs().lastText().isEmpty());
    EXPECT_NE(folder.dialogs().lastText(), "您要导入的数据不存在！");
    EXPECT_EQ(dialog.suiEdit1->text(), junk);
    EXPECT_EQ(dialog.suiComboBox1->count(), 1);
}

// A path typed or pasted into the file box lists the workbook's sheets as soon as it names a
// file, so 下一步 finds the sheet chosen from the list; the file choice offers text sheets too.
TEST(DataInputTest, ATypedPathListsTheSheets)
{
    TestProgramFolder folder;
    const QString book = writeBook(folder, "typed.xlsx", {"商品", "客户"});
    TForm_dataInput dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.suiEdit1->setFocus();
    QTest::keyClicks(dialog.suiEdit1, book);
    ASSERT_EQ(dialog.suiComboBox1->count(), 2);
    EXPECT_EQ(dialog.suiComboBox1->itemText(1), "客户");
    EXPECT_EQ(dialog.suiComboBox1->currentText(), "");
    dialog.suiComboBox1->setCurrentIndex(1);
    dialog.RadioButton2->setChecked(true);
    QTest::mouseClick(dialog.suiButton1, Qt::LeftButton);
    EXPECT_TRUE(folder.dialogs().texts().isEmpty()) << folder.dialogs().lastText().toStdString();
    EXPECT_EQ(dialog.ImportKind, "2");
    EXPECT_EQ(dialog.SheetName, "客户");
    EXPECT_EQ(dialog.ExcelConnStr, ExcelConnectionString(book));

    // Pasted: the text sheet lists itself.
    TForm_dataInput pasted;
    pasted.show();
    pasted.suiEdit1->setText(fixture("goods.csv"));
    EXPECT_EQ(pasted.suiComboBox1->count(), 1);
    EXPECT_EQ(pasted.suiComboBox1->itemText(0), "goods.csv");
    folder.dialogs().answerCancel();
    QTest::mouseClick(pasted.SpeedButton1, Qt::LeftButton);
    // Named in Chinese, as every file choice of the program.
    EXPECT_EQ(folder.dialogs().shown().last().filter, "Excel 文件 (*.xls *.xlsx *.csv)");
}

// A workbook that cannot be read says so once: 取消 then closes at the first press, without
// telling the fault again as the file box loses the focus.
TEST(DataInputTest, CancelAfterADamagedWorkbookClosesAtOnce)
{
    TestProgramFolder folder;
    const QString junk = folder.filePath("junk.xlsx");
    {
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("PK\x03\x04", 4) + QByteArray(200, '\x7f'));
    }
    TForm_dataInput dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.suiEdit1->setFocus();
    folder.dialogs().answerText(junk);
    QTest::mouseClick(dialog.SpeedButton1, Qt::LeftButton);
    const QStringList told = folder.dialogs().texts(); // the file choice, the reader's message
    ASSERT_EQ(told.size(), 2);
    ASSERT_EQ(QApplication::focusWidget(), dialog.suiEdit1);
    QTest::mouseClick(dialog.suiButton2, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(), told);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.ImportKind, "0");
}

// 系统 > 从Excel导入数据 opens the start dialog modally.
TEST(DataInputTest, MenuCommandOpensTheStartDialog)
{
    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    const system_test::SystemCommandsScope commands(main);
    EXPECT_TRUE(main.commandReady("Excel2"));
    QString title;
    QTimer::singleShot(0, [&] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            title = dialog->windowTitle();
            dialog->close();
        }
    });
    main.runMenuCommand("Excel2");
    EXPECT_EQ(title, "数据导入");
}

// Each kind opens its import window on the workbook and sheet chosen.
TEST(DataInputTest, EachKindOpensItsImportWindow)
{
    TestProgramFolder folder;
    const QString book = writeBook(folder, "资料.xlsx", {"商品", "客户"});
    const struct
    {
        int kind;
        const char *sheet;
        const char *title;
    } cases[] = {{1, "商品", "货品数据导入"}, {2, "客户", "客户数据导入"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        QString title;
        QString connStr;
        QString sheet;
        QWidget owner;
        QTimer::singleShot(0, [&] {
            auto *start = qobject_cast<TForm_dataInput *>(QApplication::activeModalWidget());
            ASSERT_TRUE(start);
            start->suiEdit1->setText(book);
            (c.kind == 1 ? start->RadioButton1 : start->RadioButton2)->setChecked(true);
            start->suiComboBox1->setEditText(c.sheet);
            QTimer::singleShot(0, [&] {
                if (auto *import =
                        qobject_cast<SheetImportWindow *>(QApplication::activeModalWidget())) {
                    title = import->windowTitle();
                    connStr = import->ExcelConnStr;
                    sheet = import->SheetName;
                    import->close();
                }
            });
            start->suiButton1Click();
        });
        RunExcelImport(owner);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(connStr, ExcelConnectionString(book));
        EXPECT_EQ(sheet, c.sheet);
    }
}

} // namespace datainputtest
