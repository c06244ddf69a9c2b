// The actions of the current stock window on its goods: the detail, sales and records windows,
// the count on the spot, the mark, the row refresh, the reserved quantities, the column layout
// and the export.

#include "stock/Viewstock.h"

#include "goods/GoodsListData.h"
#include "platform/dialogs/UserDialogs.h"
#include "stock/ListExportStyles.h"
#include "stock/StockActions.h"
#include "stock/Stock_detail.h"
#include "ui/Importprocess.h"
#include "ui/LayoutList.h"
#include "ui/Openers.h"

#include <QAction>
#include <QToolButton>

void TForm_viewstock::PopupMenu2Popup()
{
    // An entry whose window has not been installed with Openers is greyed out, row or no row.
    N6->setEnabled(Openers::goodsSalesList().installed());
    N1->setEnabled(Openers::goodsStockMoves().installed());
    const int row = ListView1->firstSelectedRow();
    if (row < 0)
        return;
    // The mark is read again by RecID rather than taken from the hidden flag, which may be older.
    // A marked goods enables only N19, an unmarked one only N18; without an answer both stay as
    // they were.
    const std::optional<bool> marked =
        ReadGoodsMark(ListView1->hiddenValue(row, QStringLiteral("RecID")).toLongLong());
    if (!marked)
        return;
    N18->setEnabled(!*marked);
    N19->setEnabled(*marked);
}

void TForm_viewstock::ListView1DblClick()
{
    const QString goodsNo = selectedGoodsNo();
    if (goodsNo.isEmpty())
        return;
    // An empty message means the number may be opened; otherwise the text, based on how many goods
    // carry the number, is shown and the dialog is not created.
    const QString refused = GoodsNumberCountMessage(goodsNo, CountGoodsWithNumber(goodsNo));
    if (!refused.isEmpty()) {
        dialogs().message(refused);
        return;
    }
    TForm_stock_detail detail(this);
    detail.GoodsNumber = goodsNo;
    detail.exec();
    if (detail.Modified == 1) {
        // The row is refreshed before the memos because LoadGoodsMemos is handed the list to work
        // from.
        RefreshStockRow(goodsNo);
        LoadGoodsMemos();
    }
}

void TForm_viewstock::N3Click()
{
    ListView1DblClick();
}

void TForm_viewstock::N6Click()
{
    const QString goodsNo = selectedGoodsNo();
    if (!goodsNo.isEmpty())
        Openers::goodsSalesList().open(this, goodsNo);
}

void TForm_viewstock::N1Click()
{
    const QString goodsNo = selectedGoodsNo();
    if (!goodsNo.isEmpty())
        Openers::goodsStockMoves().open(this, goodsNo);
}

void TForm_viewstock::N5Click()
{
    const QString goodsNo = selectedGoodsNo();
    if (goodsNo.isEmpty())
        return;
    const std::optional<QString> shown = GoodsStockText(goodsNo);
    if (!shown) {
        dialogs().message(GoodsCountMessage({GoodsCountOutcome::Outcome::GoodsMissing}));
        return;
    }
    const std::optional<QString> entered =
        dialogs().input(QStringLiteral("库存盘点"), QStringLiteral("实际库存数量：      "), *shown);
    // Cancelling or leaving the text alone records no count. Texts are compared, not numbers: with
    // 10 shown, an entry of 10.0 goes on to CountGoodsStock.
    if (!entered || *entered == *shown)
        return;
    const GoodsCountOutcome outcome = CountGoodsStock(goodsNo, *entered);
    const QString message = GoodsCountMessage(outcome);
    if (!message.isEmpty())
        dialogs().message(message);
    if (outcome.outcome == GoodsCountOutcome::Outcome::Counted)
        RefreshStockRow(goodsNo);
}

void TForm_viewstock::N18Click()
{
    const int row = ListView1->firstSelectedRow();
    if (row < 0)
        return;
    SetGoodsMark(ListView1->hiddenValue(row, QStringLiteral("RecID")).toLongLong(), true);
    RefreshStockRow(ListView1->hiddenValue(row, QStringLiteral("GoodsNO")));
    // Written after the refresh, which reads the hidden values again, so the flag ends as 1 even
    // if the refresh found no goods and left the row alone.
    ListView1->setHiddenValue(row, QStringLiteral("flag"), QStringLiteral("1"));
}

void TForm_viewstock::N19Click()
{
    const int row = ListView1->firstSelectedRow();
    if (row < 0)
        return;
    SetGoodsMark(ListView1->hiddenValue(row, QStringLiteral("RecID")).toLongLong(), false);
    ListView1->setHiddenValue(row, QStringLiteral("flag"), QStringLiteral("0"));
    RefreshStockRow(ListView1->hiddenValue(row, QStringLiteral("GoodsNO")));
}

void TForm_viewstock::N22Click()
{
    const QString goodsNo = selectedGoodsNo();
    if (!goodsNo.isEmpty())
        RefreshStockRow(goodsNo);
}

// Writes into the first selected row whatever goods the number names, so callers must pass the
// number of that very row; another one would put foreign data there.
void TForm_viewstock::RefreshStockRow(const QString &goodsNo)
{
    const int row = ListView1->firstSelectedRow();
    if (row < 0)
        return;
    // A goods deleted meanwhile keeps its row as it was.
    if (const std::optional<qint64> recId = GoodsRecIdOf(goodsNo))
        ListView1->RefreshRow(row, *recId, true);
}

void TForm_viewstock::N9Click()
{
    ListView1->ConfigureColumns();
}

void TForm_viewstock::N10Click()
{
    ListView1->SaveLayout();
}

void TForm_viewstock::SpeedButton5Click()
{
    // Completes the rows first, because the row count sets the length of the progress display.
    ListView1->finishFill();
    const std::unique_ptr<TForm_Importprocess> progress =
        ShowImportProgress(this, ListView1->records()->rowCount());
    RefreshOpenOrderCounts(ListView1->PageSql(), [&] { progress->step(); });
    progress->close();
    // Loads the page again, since the order quantities on show were read before the recalculation.
    ListView1->LoadPage();
}

void TForm_viewstock::SpeedButton2Click()
{
    // Brings in all rows first, so that the export is not limited to the page on show.
    ListView1->showAll();
    ExportListViewToExcel(ListView1, GoodsColumnsExportStyle(ListView1));
}
