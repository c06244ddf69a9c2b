#include "platform/sheet/SheetWriter.h"
#include "support/TestProgramFolder.h"
#include "ui/InputExcel.h"
#include "ui/InputUpdate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace workbookchoosertest {

// The two import choosers: one dialog, two captions, two ways of keeping the result.
struct Chooser
{
    const char *caption;
    std::function<std::unique_ptr<WorkbookChooser>()> make;
    // The result as the caller reads it: the workbook's path when chosen, else "".
    std::function<QString(WorkbookChooser &)> chosenPath;
};

const Chooser choosers[] = {
    {"选择Excel", [] { return std::make_unique<TForm_InputExcel>(); },
     [](WorkbookChooser &d) {
         return WorkbookPathOf(static_cast<TForm_InputExcel &>(d).ExcelConnStr);
     }},
    {"选择更新的excel", [] { return std::make_unique<TForm_InputUpdate>(); },
     [](WorkbookChooser &d) {
         return static_cast<TForm_InputUpdate &>(d).ImportOk == "1" ? d.WorkbookPath : QString();
     }},
};

TEST(WorkbookChooserTest, BothChoosersCheckTheFileAndTheSheet)
{
    for (const Chooser &kind : choosers) {
        SCOPED_TRACE(kind.caption);
        TestProgramFolder folder;
        const QString path = folder.filePath("lines.xlsx");
        {
            Sheet::WorkbookWriter book(path);
            book.addSheet("入库");
            book.addSheet("Sheet2");
            book.writeText(0, 0, "编号");
            ASSERT_TRUE(book.save());
        }
        std::unique_ptr<WorkbookChooser> chooser = kind.make();
        chooser->show();
        EXPECT_EQ(chooser->windowTitle(), kind.caption);

        folder.dialogs().answerText(folder.filePath("none.xls"));
        QTest::mouseClick(chooser->SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), "您要导入的数据不存在！");
        QTest::mouseClick(chooser->suiButton1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), "您要导入的数据不存在！");

        folder.dialogs().answerText(path);
        QTest::mouseClick(chooser->SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(chooser->suiComboBox1->count(), 2);
        QTest::mouseClick(chooser->suiButton1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), "请选择数据表(Sheet)!");
        EXPECT_TRUE(chooser->isVisible());
        EXPECT_EQ(kind.chosenPath(*chooser), "");

        chooser->suiComboBox1->setCurrentIndex(0);
        QTest::mouseClick(chooser->suiButton1, Qt::LeftButton);
        EXPECT_FALSE(chooser->isVisible());
        EXPECT_EQ(kind.chosenPath(*chooser), path);
        EXPECT_EQ(chooser->SheetName, "入库");

        // Shown again and cancelled: nothing is chosen.
        chooser->show();
        QTest::mouseClick(chooser->suiButton2, Qt::LeftButton);
        EXPECT_EQ(kind.chosenPath(*chooser), "");
    }
}

// The sheet picker hands the workbook over as a connection string: the path, unchanged, between
// the fixed texts, and read back from between them.
TEST(WorkbookChooserTest, ConnectionStringCarriesThePathUnchanged)
{
    const QString path = "C:/My Files/货品 资料 (2).xls";
    const QString connStr = ExcelConnectionString(path);
    EXPECT_EQ(connStr, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:/My Files/货品 资料 (2).xls"
                       ";Mode=ReadWrite|Share Deny None;Extended Properties=IMEX=1;excel 8.0;"
                       "Persist Security Info=False");
    EXPECT_EQ(WorkbookPathOf(connStr), path);
    EXPECT_EQ(WorkbookPathOf(ExcelConnectionString("a;Mode=b.xls")), "a;Mode=b.xls");
    EXPECT_EQ(WorkbookPathOf("D:/plain.xlsx"), "D:/plain.xlsx");
}

// The picker needs no list: a typed path and sheet are taken as they stand, the path as the box
// holds it at 确定; a second workbook replaces the list; a cancel after a refusal leaves nothing.
TEST(WorkbookChooserTest, SheetPickerTakesTheBoxesAsTheyStand)
{
    TestProgramFolder folder;
    const QString first = folder.filePath("first.xlsx");
    const QString second = folder.filePath("second book.xlsx");
    for (const QString &path : {first, second}) {
        Sheet::WorkbookWriter book(path);
        book.addSheet(path == first ? "甲" : "乙");
        if (path == first)
            book.addSheet("Sheet2");
        book.writeText(0, 0, "编号");
        ASSERT_TRUE(book.save());
    }

    TForm_InputExcel typed;
    typed.show();
    typed.suiEdit1->setText(first);
    typed.suiComboBox1->setEditText("没有这张表");
    QTest::mouseClick(typed.suiButton1, Qt::LeftButton);
    EXPECT_EQ(typed.ExcelConnStr, ExcelConnectionString(first));
    EXPECT_EQ(typed.SheetName, "没有这张表");

    TForm_InputExcel listed;
    listed.show();
    folder.dialogs().answerText(first);
    QTest::mouseClick(listed.SpeedButton1, Qt::LeftButton);
    ASSERT_EQ(listed.suiComboBox1->count(), 2);
    listed.suiComboBox1->setCurrentIndex(1);
    folder.dialogs().answerText(second);
    QTest::mouseClick(listed.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(listed.suiComboBox1->count(), 1);
    EXPECT_EQ(listed.suiComboBox1->currentText(), "");
    listed.suiComboBox1->setCurrentIndex(0);
    // Another workbook typed into the box lists its own sheets; the sheet box then takes any
    // name typed.
    listed.suiEdit1->setText(first);
    EXPECT_EQ(listed.suiComboBox1->count(), 2);
    listed.suiComboBox1->setEditText("乙");
    QTest::mouseClick(listed.suiButton1, Qt::LeftButton);
    EXPECT_EQ(WorkbookPathOf(listed.ExcelConnStr), first);
    EXPECT_EQ(listed.SheetName, "乙");

    TForm_InputExcel refused;
    refused.show();
    refused.suiEdit1->setText(first);
    QTest::mouseClick(refused.suiButton1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "请选择数据表(Sheet)!");
    QTest::mouseClick(refused.suiButton2, Qt::LeftButton);
    EXPECT_EQ(refused.ExcelConnStr, "");
    EXPECT_EQ(refused.SheetName, "");
}

} // namespace workbookchoosertest
