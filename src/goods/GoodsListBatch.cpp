// The batch commands of the goods catalogue window (批量处理): each runs its dialog, hands the
// dialog's rule and the list's filter to its batch function under the progress window, and
// reloads the page.

#include "goods/GoodsList.h"

#include "goods/CreateBarCode.h"
#include "goods/CreateNO.h"
#include "goods/EditGoodsName.h"
#include "goods/EditGoodsPrice.h"
#include "goods/EditStockWarning.h"
#include "goods/EditTradeName.h"
#include "goods/GoodsBatch.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/Guarded.h"
#include "ui/Importprocess.h"
#include "ui/LayoutList.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QProgressBar>
#include <QToolButton>

#include <optional>

namespace goodslistbatch_detail {

// Runs `work` under the progress window owned by `owner`; answers the work's refusal.
QString underProgress(QWidget *owner,
                      const std::function<QString(const GoodsBatchProgress &)> &work)
{
    // The progress window lives only in this call, so it is gone before the caller shows a refusal
    // or reloads the page. The two callbacks below refer to it, so the work must not keep them
    // beyond its own run.
    TForm_Importprocess progress(owner);
    progress.show();
    GoodsBatchProgress steps;
    // The batch reports its row count once it knows it, then calls step for the rows it handles.
    // With 250 rows the bar runs from 0 to 250; a count of 0 gives the range 0 to 0, which Qt
    // draws as a busy bar.
    steps.begin = [&progress](int rows) {
        progress.ProgressBar1->setRange(0, rows);
        progress.ProgressBar1->setValue(0);
    };
    steps.step = [&progress] { progress.step(); };
    return work(steps);
}

// Runs a batch under the progress window, then shows its refusal (nothing changed) or reloads
// the page.
void runBatch(TForm_GoodsList *window,
              const std::function<QString(const GoodsBatchProgress &)> &work)
{
    // An empty text means the batch was carried out; other text is the reason it was refused, and
    // then the page is left as it is.
    const QString refusal = underProgress(window, work);
    if (!refusal.isEmpty()) {
        dialogs().message(refusal);
        return;
    }
    window->LoadGoodsPage();
}

// Runs the numbering dialog `Dialog` (numbers or barcodes); its rule, or nothing when the
// dialog was not confirmed.
template <class Dialog> std::optional<GoodsNumberRule> askNumberRule(QWidget *owner)
{
    // The dialog class is used by its field names alone, so one passed here must have Prefix,
    // DigitsText, StartText and ApplyMode with types that fit GoodsNumberRule. Otherwise the
    // template does not compile.
    Dialog dialog(owner);
    dialog.exec();
    // The return value of exec is not used: ApplyMode alone tells whether the user confirmed, so a
    // dialog must set it only on confirmation.
    if (dialog.ApplyMode == BatchNotConfirmed)
        return std::nullopt;
    return GoodsNumberRule{dialog.Prefix, dialog.DigitsText, dialog.StartText, dialog.ApplyMode};
}

} // namespace goodslistbatch_detail

// Builds the menu once for the window and ties it to SpeedButton0. The button must already exist
// here, and both ways of opening the menu rely on PopupMenu3 being set.
void TForm_GoodsList::buildBatchMenu()
{
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    // Adds one entry whose object name matches its handler, so that it can be found by name. The
    // action is returned so that a caller can go on to change it, for instance its visibility.
    auto add = [this](QMenu *menu, const char *name, const QString &caption,
                      void (TForm_GoodsList::*handler)()) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, Guarded(this, handler));
        return action;
    };
    add(PopupMenu3, "N1", QStringLiteral("批量调价"), &TForm_GoodsList::N1Click);
    add(PopupMenu3, "N11", QStringLiteral("自动编号"), &TForm_GoodsList::N11Click);
    add(PopupMenu3, "N25", QStringLiteral("生成警戒库存"), &TForm_GoodsList::N25Click)
        ->setVisible(false);
    add(PopupMenu3, "N13", QStringLiteral("修改品名"), &TForm_GoodsList::N13Click);
    // The two barcode commands sit in a submenu that belongs to PopupMenu3 and goes away with it.
    QMenu *barcodes = PopupMenu3->addMenu(QStringLiteral("生成条码"));
    barcodes->setObjectName(QStringLiteral("BarcodeMenu"));
    add(barcodes, "N2", QStringLiteral("复制货品编号"), &TForm_GoodsList::N2Click);
    add(barcodes, "N5", QStringLiteral("重新生成条码"), &TForm_GoodsList::N5Click);
    add(PopupMenu3, "N26", QStringLiteral("检查重复条码"), &TForm_GoodsList::N26Click);
    add(PopupMenu3, "N14", QStringLiteral("生成交易名"), &TForm_GoodsList::N14Click);
    PopupMenu3->addSeparator()->setVisible(false);
    add(PopupMenu3, "N31", QStringLiteral("重复编号检测"), &TForm_GoodsList::N31Click)
        ->setVisible(false);

    // The menu is the button's own context menu too.
    SpeedButton0->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SpeedButton0, &QToolButton::clicked, this,
            Guarded(this, &TForm_GoodsList::SpeedButton0Click));
    // The signal gives the point in the button's own coordinates while popup wants screen
    // coordinates. With the button at (300, 200), a right click at (5, 8) opens the menu at (305,
    // 208).
    connect(SpeedButton0, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu3->popup(SpeedButton0->mapToGlobal(pos)); });
}

void TForm_GoodsList::SpeedButton0Click()
{
    // popup returns at once, and the chosen entry arrives later through its triggered signal.
    PopupMenu3->popup(QCursor::pos());
}

void TForm_GoodsList::N1Click()
{
    TForm_EditGoodsPrice dialog(this);
    dialog.exec();
    // This dialog signals a cancel through its captions: without both a target and a source price
    // there is no rule to run.
    if (dialog.TargetCaption.isEmpty() || dialog.SourceCaption.isEmpty())
        return;
    const GoodsPriceRule rule{dialog.TargetCaption, dialog.SourceCaption, dialog.Operation,
                              dialog.OperandText, dialog.ApplyMode};
    // The filter is read after the dialog has closed, and the batch gets the same condition the
    // list uses. The lambda refers to the local rule and filter, which works because runBatch
    // finishes before this method returns.
    const BoundSql filter = ListView2->FilterCondition();
    goodslistbatch_detail::runBatch(this, [&](const GoodsBatchProgress &progress) {
        return EditGoodsPrices(rule, filter, progress);
    });
}

void TForm_GoodsList::N11Click()
{
    // An empty optional means the dialog was not confirmed, so neither the progress window nor a
    // page reload follows.
    const auto rule = goodslistbatch_detail::askNumberRule<TForm_CreateNO>(this);
    if (!rule)
        return;
    const BoundSql filter = ListView2->FilterCondition();
    goodslistbatch_detail::runBatch(this, [&](const GoodsBatchProgress &progress) {
        return CreateGoodsNumbers(*rule, filter, progress);
    });
}

void TForm_GoodsList::N25Click()
{
    TForm_EditStockWarning dialog(this);
    dialog.exec();
}

void TForm_GoodsList::N13Click()
{
    TForm_EditGoodsName dialog(this);
    dialog.exec();
    if (dialog.ApplyMode == 0)
        return;
    const GoodsNameRule rule{dialog.Prefix, dialog.Suffix, dialog.RemoveText, dialog.ApplyMode};
    const BoundSql filter = ListView2->FilterCondition();
    goodslistbatch_detail::runBatch(this, [&](const GoodsBatchProgress &progress) {
        // This batch has no refusal to report. The empty text returned after it makes runBatch
        // reload the page.
        EditGoodsNames(rule, filter, progress);
        return QString();
    });
}

void TForm_GoodsList::N2Click()
{
    // There is no rule to ask for, so the batch starts straight from the menu entry and covers
    // what the list's filter covers.
    const BoundSql filter = ListView2->FilterCondition();
    goodslistbatch_detail::runBatch(this, [&](const GoodsBatchProgress &progress) {
        CopyGoodsNumbersToBarcodes(filter, progress);
        return QString();
    });
}

void TForm_GoodsList::N5Click()
{
    // Takes the same path as N11Click, with the barcode dialog supplying the rule.
    const auto rule = goodslistbatch_detail::askNumberRule<TForm_CreateBarCode>(this);
    if (!rule)
        return;
    const BoundSql filter = ListView2->FilterCondition();
    goodslistbatch_detail::runBatch(this, [&](const GoodsBatchProgress &progress) {
        return CreateGoodsBarcodes(*rule, filter, progress);
    });
}

void TForm_GoodsList::N26Click()
{
    // The check rewrites the marks on the goods, including those set by hand, so the user has to
    // agree first.
    if (!dialogs().confirm(QStringLiteral("将清除现有标记，确认继续吗？")))
        return;
    // underProgress can only hand back a refusal text, so the result leaves the lambda through
    // this variable. runBatch is not used because its page reload would replace the list of
    // duplicates shown below.
    bool anyBarcode = false;
    goodslistbatch_detail::underProgress(this, [&](const GoodsBatchProgress &progress) {
        anyBarcode = MarkDuplicateBarcodes(progress);
        return QString();
    });
    if (!anyBarcode)
        return;
    // The query is built from the list's own select fields so that its result fits the columns on
    // show. When no barcode was found the method has already returned, with the list unchanged.
    ListView2->showQuery(DuplicateBarcodePageSql(ListView2->SelectFields()));
    dialogs().message(QStringLiteral("检查已经完成！"));
}

void TForm_GoodsList::N14Click()
{
    TForm_EditTradeName dialog(this);
    dialog.exec();
    if (dialog.ApplyMode == BatchNotConfirmed)
        return;
    // TargetField carries the dialog's choice of the field to fill, next to the texts and the
    // mode.
    const TradeNameRule rule{dialog.Prefix, dialog.Suffix, dialog.TargetField, dialog.ApplyMode};
    const BoundSql filter = ListView2->FilterCondition();
    goodslistbatch_detail::runBatch(this, [&](const GoodsBatchProgress &progress) {
        return CreateTradeNames(rule, filter, progress);
    });
}

void TForm_GoodsList::N31Click()
{}
