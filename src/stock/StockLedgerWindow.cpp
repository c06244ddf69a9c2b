/*
 * Lists stock-in or stock-out lines under a panel of filters, one class serving both kinds. The
 * StockBillKind picks the columns for the base frame and the profile, which supplies the wording
 * and decides whether supplier controls exist. Pickers and drop-downs only fill the filter boxes;
 * the 确定 button collects the boxes into a StockLedgerFilter, checks it, and fills the grid from
 * the query built for the same kind and filter.
 */
#include "stock/StockLedgerWindow.h"

#include "catalogue/Provide.h"
#include "core/AppGlobals.h"
#include "catalogue/SelGoods.h"
#include "goods/SelGoodsClass.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "stock/StockLists.h"
#include "ui/DialogParts.h"
#include "ui/DropDownComboBox.h"
#include "ui/Guarded.h"
#include "ui/RecordGrid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace stockledgerwindow_detail {

// Fields are named as the query for that kind must return them, and the two kinds differ: the
// total is "money" for stock-in but "Total" for the other, and only stock-in has a Provider
// column. Renaming a field here without the query would break the link between them.
QList<RecordColumn> columns(StockBillKind kind)
{
    QList<RecordColumn> shown;
    const auto add = [&shown](const char *title, const char *field, int width) {
        shown.append({QString::fromUtf8(title), QString::fromLatin1(field), width});
    };
    if (kind == StockBillKind::In) {
        add("单据编号", "BillID", 80);
        add("填单时间", "Date", 66);
        add("入库原因", "Reason", 80);
        add("供应商", "Provider", 90);
        add("商品编号", "GoodsNO", 80);
        add("商品名称", "Name", 160);
        add("规格", "Spec", 80);
        add("单位", "Unit", 40);
        add("进货单价", "Price", 50);
        add("数量", "Count", 40);
        add("总金额", "money", 60);
    } else {
        add("单据编号", "BillID", 80);
        add("填单时间", "Date", 66);
        add("出库原因", "Reason", 80);
        add("商品编号", "GoodsNO", 80);
        add("商品名称", "Name", 160);
        add("规格", "Spec", 80);
        add("单位", "Unit", 40);
        add("单价", "Price", 50);
        add("数量", "Count", 40);
        add("合计", "Total", 60);
    }
    return shown;
}

// A free function because its result is passed to the LedgerFrame constructor, before m_profile
// exists; that is why it looks the profile up by kind itself.
LedgerFrameSpec frameSpec(StockBillKind kind)
{
    LedgerFrameSpec spec;
    spec.caption = StockLedgerProfileOf(kind).caption;
    spec.gridName = QStringLiteral("DBGrid2");
    spec.columns = columns(kind);
    spec.wheelMovesRow = true;
    spec.filterSide = LedgerFrameSpec::FilterSide::Left;
    spec.filterWidth = 241;
    return spec;
}

} // namespace stockledgerwindow_detail

// The base frame comes first, then m_profile, and only then the panel, since buildFilterPanel asks
// the base for its panel and reads the profile's wording and supplier flag.
StockLedgerWindow::StockLedgerWindow(StockBillKind kind, QWidget *parent)
    : LedgerFrame(stockledgerwindow_detail::frameSpec(kind), parent)
    , m_profile(StockLedgerProfileOf(kind))
{
    DBGrid2 = grid();
    buildFilterPanel();
    resize(900, 520);
}

void StockLedgerWindow::buildFilterPanel()
{
    using namespace stockledgerwindow_detail;
    QWidget *panel = filterPanel();

    LedgerFilterRows rows(panel);
    suiCheckBox1 = rows.addTick(QStringLiteral("业务日期"), QStringLiteral("suiCheckBox1"));
    rows.addPeriod(DateTimePicker1, DateTimePicker2);
    suiCheckBox2 = rows.addTick(m_profile.reasonTick, QStringLiteral("suiCheckBox2"));
    suiComboBox1 = new DropDownComboBox(QStringLiteral("suiComboBox1"), panel);
    rows.addValue(suiComboBox1);
    suiCheckBox3 = rows.addTick(QStringLiteral("商品编号"), QStringLiteral("suiCheckBox3"));
    suiEdit1 = rows.newBox(QStringLiteral("suiEdit1"));
    SpeedButton9 = NewFlatButton(QStringLiteral("..."), QStringLiteral("SpeedButton9"), panel,
                                 QStringLiteral("单击选择商品"));
    rows.addValue(suiEdit1, SpeedButton9);
    suiCheckBox4 = rows.addTick(QStringLiteral("商品类别"), QStringLiteral("suiCheckBox4"));
    suiEdit2 = rows.newBox(QStringLiteral("suiEdit2"));
    suiButton1 = NewFlatButton(QStringLiteral("..."), QStringLiteral("suiButton1"), panel,
                               QStringLiteral("单击选择商品类别"));
    rows.addValue(suiEdit2, suiButton1);
    // Without supplierFilter these three pointers are never assigned here, so code that uses them
    // must test the same flag first, as the connects below, FormShow and filter() do.
    if (m_profile.supplierFilter) {
        suiCheckBox6 = rows.addTick(QStringLiteral("  供货商"), QStringLiteral("suiCheckBox6"));
        suiComboBox4 = new DropDownComboBox(QStringLiteral("suiComboBox4"), panel);
        suiButton8 = NewFlatButton(QStringLiteral("..."), QStringLiteral("suiButton8"), panel,
                                   QStringLiteral("单击选择供货商"));
        rows.addValue(suiComboBox4, suiButton8);
    }

    suiButton2 = NewNamedButton(QStringLiteral("确定"), QStringLiteral("suiButton2"), panel);
    SpeedButton1 = NewFlatButton(QStringLiteral("导出"), QStringLiteral("SpeedButton1"), panel,
                                 QStringLiteral("将当前记录导出到Excel格式"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(suiButton2);
    buttons->addWidget(SpeedButton1);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(panel);
    layout->addLayout(rows.layout());
    layout->addLayout(buttons);
    layout->addStretch();

    putPeriodAfter(suiCheckBox1);

    using W = StockLedgerWindow;
    connect(suiButton2, &QPushButton::clicked, this, Guarded(this, &W::suiButton2Click));
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton1Click));
    connect(SpeedButton9, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton9Click));
    connect(suiButton1, &QToolButton::clicked, this, Guarded(this, &W::suiButton1Click));
    connect(suiComboBox1, &DropDownComboBox::aboutToDropDown, this,
            Guarded(this, &W::suiComboBox1DropDown));
    if (m_profile.supplierFilter) {
        connect(suiButton8, &QToolButton::clicked, this, Guarded(this, &W::suiButton8Click));
        connect(suiComboBox4, &DropDownComboBox::aboutToDropDown, this,
                Guarded(this, &W::suiComboBox4DropDown));
    }
}

// Starts with the date filter ticked over the default period, so 确定 pressed straight away asks for
// that period rather than all dates. The supplier list is loaded here and then set to index -1,
// because adding items to an empty combo box can select the first one, which would look like a
// chosen supplier.
void StockLedgerWindow::FormShow()
{
    setDefaultPeriod();
    suiCheckBox1->setChecked(true);
    if (m_profile.supplierFilter) {
        suiComboBox4->clear();
        suiComboBox4->addItems(ProviderNameList());
        suiComboBox4->setCurrentIndex(-1);
    }
}

// Takes every box as it stands, ticked or not; the matching On flag says whether the value counts.
// Texts are trimmed, so a box holding only blanks gives an empty value. Where the profile has no
// supplier filter, the supplier fields keep their defaults.
StockLedgerFilter StockLedgerWindow::filter() const
{
    StockLedgerFilter f;
    f.dateOn = suiCheckBox1->isChecked();
    f.from = DateTimePicker1->date();
    f.to = DateTimePicker2->date();
    f.reasonOn = suiCheckBox2->isChecked();
    f.reason = Text::trim(suiComboBox1->currentText());
    f.goodsOn = suiCheckBox3->isChecked();
    f.goodsNo = Text::trim(suiEdit1->text());
    f.classOn = suiCheckBox4->isChecked();
    f.classPath = Text::trim(suiEdit2->text());
    if (m_profile.supplierFilter) {
        f.supplierOn = suiCheckBox6->isChecked();
        f.supplier = Text::trim(suiComboBox4->currentText());
    }
    return f;
}

void StockLedgerWindow::suiButton2Click()
{
    const StockLedgerFilter f = filter();
    // A failed check ends the click before the query, so the grid keeps the rows of the last
    // search.
    if (const auto problem = CheckStockLedgerFilter(m_profile.kind, f)) {
        dialogs().info(problem->message);
        // The check names the faulty control by its object name, so the names given in
        // buildFilterPanel must match those it reports. An unmatched name only loses the focus
        // move, as the message has already been shown.
        if (auto *control = findChild<QWidget *>(problem->control))
            control->setFocus();
        return;
    }
    fillRows(MainConnStr, StockLedgerQuery(m_profile.kind, f));
    if (DBGrid2->isEmpty())
        dialogs().info(m_profile.emptyResult);
}

void StockLedgerWindow::SpeedButton1Click()
{
    exportGrid();
}

void StockLedgerWindow::SpeedButton9Click()
{
    TForm_selgoods picker(this);
    picker.exec();
    // Closing the picker without a choice leaves SelGoodsNO empty, and the number already in the
    // box stays.
    if (!picker.SelGoodsNO.isEmpty())
        suiEdit1->setText(picker.SelGoodsNO);
}

void StockLedgerWindow::suiButton1Click()
{
    TForm_selGoodsClass picker(this);
    picker.exec();
    // Closed without a choice, the picker empties the box.
    suiEdit2->setText(picker.SelClassPath);
}

void StockLedgerWindow::suiButton8Click()
{
    const QString name = TForm_provide::runPicker(this);
    // An empty name means nothing was picked, so the earlier supplier stays. The name goes in as
    // edit text, which does not depend on its being in the loaded list.
    if (!name.isEmpty())
        suiComboBox4->setEditText(name);
}

// Loads the reasons on the first opening and keeps them while the list has items. An empty answer
// adds nothing, so the count stays 0 and the next opening asks again.
void StockLedgerWindow::suiComboBox1DropDown()
{
    if (suiComboBox1->count() > 0)
        return;
    const QStringList reasons = StockLedgerReasons(m_profile.kind);
    if (!reasons.isEmpty())
        suiComboBox1->replaceItems(reasons);
}

void StockLedgerWindow::suiComboBox4DropDown()
{
    // FormShow normally fills this list already, so the read below happens only when that left it
    // empty, for instance when there were no suppliers yet.
    if (suiComboBox4->count() > 0)
        return;
    const QStringList names = ProviderNameList(50);
    if (!names.isEmpty())
        suiComboBox4->replaceItems(names);
}
