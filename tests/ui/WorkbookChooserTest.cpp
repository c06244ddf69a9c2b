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
     [](WorkbookChooser &d) { return static_cast<TForm_InputExcel &>(d).ExcelConnStr; }},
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

} // namespace workbookchoosertest
