// What the goods catalogue window does with its rows: the details of the selected goods,
// marks, the goods editor, the stock popups, the export and the ticks.

#include "goods/GoodsList.h"

#include "catalogue/PicturePane.h"
#include "goods/EditGoods.h"
#include "goods/GoodsClassTree.h"
#include "goods/GoodsWindowParts.h"
#include "goods/GoodsListData.h"
#include "ui/ExportGridToExcel.h"
#include "ui/LayoutList.h"
#include "ui/Openers.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTreeWidget>

namespace goodslistrows_detail {

const QString RecIdField = QStringLiteral("RecID");
const QString GoodsNoField = QStringLiteral("GoodsNO");

} // namespace goodslistrows_detail

void TForm_GoodsList::ListView2SelectItem(int changedRow)
{
    // The row that changed does not matter: with several rows selected, the details follow the
    // first selected one. If none is selected, the last details stay on show.
    Q_UNUSED(changedRow)
    const int row = ListView2->firstSelectedRow();
    if (row < 0)
        return;
    const QString goodsNo = ListView2->hiddenValue(row, goodslistrows_detail::GoodsNoField);
    // Clearing first keeps the previous goods' picture from staying on show when the new goods has
    // none.
    ClearPictureView();
    LoadGoodsPictures(goodsNo);
    ShowGoodsMemos();
    ShowGoodsDetail(goodsNo);
}

void TForm_GoodsList::ShowGoodsMemos()
{
    FillGoodsMemos(*ListView2, Memo1, Memo2);
}

void TForm_GoodsList::ShowGoodsDetail(const QString &goodsNo)
{
    FillGoodsDetailValues(StringGrid1, goodsNo);
}

void TForm_GoodsList::RefreshGoodsRow(const QString &recId)
{
    // The row is looked up again after the editor has closed, and without a selection nothing is
    // refreshed.
    const int row = ListView2->firstSelectedRow();
    if (row >= 0)
        ListView2->RefreshRow(row, recId.toLongLong(), false);
}

void TForm_GoodsList::runEditor(const QString &goodsNo, const QString &recId,
                                const QString &copyRecId, const QString &presetClass)
{
    // The arguments decide what the editor starts with: a number and RecID to edit a goods, a copy
    // RecID alone to start from an existing one, or just a class for a new one. The values must be
    // set before exec.
    TForm_EditGoods editor(this);
    editor.EditGoodsNO = goodsNo;
    editor.EditRecID = recId;
    editor.CopyRecID = copyRecId;
    editor.PresetClass = presetClass;
    editor.exec();
}

void TForm_GoodsList::SpeedButton4Click()
{
    // A class without subclasses is the new goods' class; "未分类" means none at all.
    QString presetClass;
    // For a node that is not selected, not a class or has subclasses, the class stays empty and
    // the user chooses it in the editor.
    QTreeWidgetItem *node = TreeView1->currentItem();
    if (node && node->isSelected() && GoodsClassTree::isClassNode(node) &&
        !GoodsClassTree::showsSubclasses(node))
        presetClass = GetNodeClassPath(node);
    runEditor(QString(), QString(), QString(), presetClass);
    // A new goods may belong on a different place in the sorted page, so the whole page is read
    // again; editing refreshes only its row.
    LoadGoodsPage();
}

void TForm_GoodsList::SpeedButton9Click()
{
    const int row = ListView2->firstSelectedRow();
    if (row < 0)
        return;
    // The RecID is kept from before the editor opens, since the goods number may be changed there
    // while the RecID still finds the record.
    const QString recId = ListView2->hiddenValue(row, goodslistrows_detail::RecIdField);
    runEditor(ListView2->hiddenValue(row, goodslistrows_detail::GoodsNoField), recId, QString(),
              QString());
    RefreshGoodsRow(recId);
}

void TForm_GoodsList::N18Click()
{
    const int row = ListView2->firstSelectedRow();
    if (row < 0)
        return;
    runEditor(QString(), QString(), ListView2->hiddenValue(row, goodslistrows_detail::RecIdField),
              QString());
    LoadGoodsPage();
}

void TForm_GoodsList::PopupMenu2Popup()
{
    // These two entries work only when a window is registered with their opener, so that is
    // checked each time the menu opens.
    N28->setEnabled(Openers::goodsSalesList().installed());
    N29->setEnabled(Openers::goodsStockMoves().installed());
    const int row = ListView2->firstSelectedRow();
    if (row < 0)
        return;
    // The mark is read from the database rather than from the row, whose hidden flag may be out of
    // date.
    const auto marked =
        ReadGoodsMark(ListView2->hiddenValue(row, goodslistrows_detail::RecIdField).toLongLong());
    // If the goods is gone, the two mark entries keep their earlier state. Otherwise exactly one
    // of them is enabled: N3 to set the mark or N7 to remove it.
    if (!marked)
        return;
    N3->setEnabled(!*marked);
    N7->setEnabled(*marked);
}

void TForm_GoodsList::setMark(bool marked)
{
    const int row = ListView2->firstSelectedRow();
    if (row < 0)
        return;
    // The table is written first, then the row's hidden flag is brought into line with it, so no
    // page reload is needed.
    SetGoodsMark(ListView2->hiddenValue(row, goodslistrows_detail::RecIdField).toLongLong(),
                 marked);
    ListView2->setHiddenValue(row, QStringLiteral("flag"), marked ? 1 : 0);
}

void TForm_GoodsList::N3Click()
{
    setMark(true);
}

void TForm_GoodsList::N7Click()
{
    setMark(false);
}

void TForm_GoodsList::N28Click()
{
    const int row = ListView2->firstSelectedRow();
    if (row >= 0)
        Openers::goodsSalesList().open(
            this, ListView2->hiddenValue(row, goodslistrows_detail::GoodsNoField));
}

void TForm_GoodsList::N29Click()
{
    const int row = ListView2->firstSelectedRow();
    if (row >= 0)
        Openers::goodsStockMoves().open(
            this, ListView2->hiddenValue(row, goodslistrows_detail::GoodsNoField));
}

void TForm_GoodsList::SpeedButton2Click()
{
    // Both lists are read once up front because the lambda below asks them for each column it is
    // given. It refers to these locals, so the export must be done with it before this method
    // returns.
    const QStringList textFields = GoodsTextFields();
    const QList<RecordColumn> columns = ListView2->records()->columns();
    ListExportStyle style;
    style.fontName = QStringLiteral("宋体");
    style.fontSize = 9;
    style.listWidths = false;
    style.tidyTexts = false;
    // Columns stored as text are exported as text, so a code such as "00123" keeps its zeros.
    // Letter case is ignored because the layout may spell a field differently from the table, and
    // a column number out of range yields an empty field that matches nothing.
    style.textColumn = [&](int column) {
        return textFields.contains(columns.value(column).field, Qt::CaseInsensitive);
    };
    ExportListViewToExcel(ListView2, style);
}

void TForm_GoodsList::Label3Click()
{
    // Ticks are separate from the selection; SpeedButton7Click prints labels for the ticked rows.
    ListView2->records()->tickAll();
}

void TForm_GoodsList::Label6Click()
{
    ListView2->records()->invertTicks();
}
