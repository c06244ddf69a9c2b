/*
 * Lists the goods lines of orders by the filters on the left, in parts, so that a long result
 * appears at once. 确定 turns the controls into one SellDetailFilter, checks it, reads the first
 * part and leaves the grid a reader for the rest. The count of a long result waits in m_uncounted
 * until a posted event, or an export, calls startCount. Export reads the whole result again from
 * m_query, the statement of the last run.
 */
#include "statistics/sta_SellDetail.h"

#include "catalogue/SelCustomer.h"
#include "catalogue/SelGoods.h"
#include "core/AppGlobals.h"
#include "goods/SelGoodsClass.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "statistics/StatisticsChoices.h"
#include "ui/DialogParts.h"
#include "ui/DropDownComboBox.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/RecordGrid.h"
#include "ui/RowCount.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace staselldetail_detail {

// A sheet holds 1,048,576 rows; the first is the titles'.
constexpr int SheetRows = 1048575;

// Starts the count of a run once the run's first rows are painted.
const QEvent::Type CountEvent = QEvent::Type(QEvent::registerEventType());

LedgerFrameSpec frameSpec()
{
    LedgerFrameSpec spec;
    spec.caption = QStringLiteral("销售明细账");
    spec.gridName = QStringLiteral("DBGrid2");
    const auto column = [&spec](const char *field, const char *title, int width) {
        spec.columns.append({QString::fromUtf8(title), QString::fromLatin1(field), width});
    };
    column("TradeNO", "交易编号", 83);
    column("Shop", "店铺", 73);
    column("TradeTime", "交易日期", 61);
    column("CustomerID", "客户", 73);
    column("GoodsNO", "商品编号", 70);
    column("GoodsName", "名称", 257);
    column("Spec", "规格", 48);
    column("Unit", "单位", 30);
    column("Price", "单价", 40);
    column("Count", "数量", 30);
    column("Dis", "折扣", 30);
    column("Total", "合计", 40);
    column("Count_sellback", "退货量", 40);
    column("Value_sellback", "退货款", 40);
    column("Net_Count", "净数量", 40);
    column("Net_Value", "净销售额", 55);
    column("Remark", "备注", 52);
    spec.sortByTitle = false;
    spec.filterSide = LedgerFrameSpec::FilterSide::Left;
    spec.filterWidth = 230;
    spec.panelWidths = {120, 160, 50};
    return spec;
}

QToolButton *pickerButton(const char *name, QWidget *parent)
{
    return NewFlatButton(QStringLiteral("..."), QString::fromLatin1(name), parent,
                         QStringLiteral("单击选择供货商"));
}

} // namespace staselldetail_detail

TForm_sta_SellDetail::TForm_sta_SellDetail(QWidget *parent)
    : LedgerFrame(staselldetail_detail::frameSpec(), parent)
    , m_count(new RowCount(this))
{
    // The frame owns the grid; this is a second name for it.
    DBGrid2 = grid();
    buildFilterPanel();
    // Serves counts that come in after start has returned; startCount itself shows one that is
    // there at once.
    connect(m_count, &RowCount::counted, this, [this] { showRecordCount(m_count->rows()); });
    resize(1280, 600);
}

TForm_sta_SellDetail::~TForm_sta_SellDetail() = default;

void TForm_sta_SellDetail::buildFilterPanel()
{
    using namespace staselldetail_detail;
    QWidget *panel = filterPanel();
    auto *group = new QGroupBox(panel);
    LedgerFilterRows rows(group);
    suiCheckBox6 = rows.addTick(QStringLiteral("所在店铺"), QStringLiteral("suiCheckBox6"));
    suiComboBox2 = new DropDownComboBox(QStringLiteral("suiComboBox2"), group);
    rows.addValue(suiComboBox2);
    suiCheckBox2 = rows.addTick(QStringLiteral("发货日期"), QStringLiteral("suiCheckBox2"));
    // Only the shipping date filter is on from the start, so a first run without further choices
    // is limited to the default period.
    suiCheckBox2->setChecked(true);
    rows.addPeriod(DateTimePicker1, DateTimePicker2);
    suiCheckBox3 = rows.addTick(QStringLiteral("客户名称"), QStringLiteral("suiCheckBox3"));
    suiEdit1 = rows.newBox(QStringLiteral("suiEdit1"));
    BitBtn1 = pickerButton("BitBtn1", group);
    rows.addValue(suiEdit1, BitBtn1);
    suiCheckBox5 = rows.addTick(QStringLiteral("商品编号"), QStringLiteral("suiCheckBox5"));
    suiEdit2 = rows.newBox(QStringLiteral("suiEdit2"));
    SpeedButton9 = pickerButton("SpeedButton9", group);
    rows.addValue(suiEdit2, SpeedButton9);
    suiCheckBox7 = rows.addTick(QStringLiteral("商品类别"), QStringLiteral("suiCheckBox7"));
    suiEdit3 = rows.newBox(QStringLiteral("suiEdit3"));
    suiButton1 = pickerButton("suiButton1", group);
    rows.addValue(suiEdit3, suiButton1);
    group->setLayout(rows.layout());

    SpeedButton1 = NewFlatButton(QStringLiteral("确定"), QStringLiteral("SpeedButton1"), panel);
    SpeedButton3 = NewFlatButton(QStringLiteral("导出"), QStringLiteral("SpeedButton3"), panel,
                                 QStringLiteral("将当前记录导出到Excel格式"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton3);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(panel);
    layout->addWidget(group);
    layout->addLayout(buttons);
    layout->addStretch();

    putPeriodAfter(suiCheckBox2);

    using W = TForm_sta_SellDetail;
    connect(suiComboBox2, &DropDownComboBox::aboutToDropDown, this,
            Guarded(this, &W::suiComboBox2DropDown));
    connect(BitBtn1, &QToolButton::clicked, this, Guarded(this, &W::BitBtn1Click));
    connect(SpeedButton9, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton9Click));
    connect(suiButton1, &QToolButton::clicked, this, Guarded(this, &W::suiButton1Click));
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton1Click));
    connect(SpeedButton3, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton3Click));
}

void TForm_sta_SellDetail::FormShow()
{
    setDefaultPeriod();
}

// Texts and dates are taken even where their tick is off; the On flags carry the ticks, so whoever
// uses the filter must look at them first.
SellDetailFilter TForm_sta_SellDetail::filter() const
{
    SellDetailFilter f;
    f.shopOn = suiCheckBox6->isChecked();
    f.shop = Text::trim(suiComboBox2->currentText());
    f.dateOn = suiCheckBox2->isChecked();
    f.period = period();
    f.customerOn = suiCheckBox3->isChecked();
    f.customer = Text::trim(suiEdit1->text());
    f.goodsOn = suiCheckBox5->isChecked();
    f.goodsNo = Text::trim(suiEdit2->text());
    f.classOn = suiCheckBox7->isChecked();
    f.classPath = Text::trim(suiEdit3->text());
    return f;
}

void TForm_sta_SellDetail::suiComboBox2DropDown()
{
    if (suiComboBox2->count() > 0)
        return;
    // Every shop, without "所有": the tick decides whether a shop is filtered.
    const QStringList shops = StatisticsShopChoices().mid(1);
    // With no shop to offer the combo stays empty, and the next opening asks again.
    if (!shops.isEmpty())
        suiComboBox2->replaceItems(shops);
}

void TForm_sta_SellDetail::BitBtn1Click()
{
    TForm_selCustomer picker(this);
    picker.exec();
    // The result of exec is not looked at: an empty ID is the sign that nothing was picked, and
    // then the box and its tick keep their state. The goods picker works the same way.
    if (picker.SelCustomerID.isEmpty())
        return;
    suiEdit1->setText(picker.SelCustomerID);
    suiCheckBox3->setChecked(true);
}

void TForm_sta_SellDetail::SpeedButton9Click()
{
    TForm_selgoods picker(this);
    picker.exec();
    if (picker.SelGoodsNO.isEmpty())
        return;
    suiEdit2->setText(picker.SelGoodsNO);
    suiCheckBox5->setChecked(true);
}

void TForm_sta_SellDetail::suiButton1Click()
{
    TForm_selGoodsClass picker(this);
    picker.exec();
    // Closed without a pick, the picker empties the box, and the tick asks for a class.
    suiEdit3->setText(picker.SelClassPath);
    suiCheckBox7->setChecked(true);
}

void TForm_sta_SellDetail::SpeedButton1Click()
{
    // Taken once, so that the check, the query and the condition of the count all speak of the
    // same filter.
    const SellDetailFilter f = filter();
    if (const auto problem = CheckSellDetailFilter(f)) {
        dialogs().info(problem->message);
        // The control is found by its object name, so the names given in buildFilterPanel must
        // match those CheckSellDetailFilter reports.
        if (auto *control = findChild<QWidget *>(problem->control))
            control->setFocus();
        return;
    }
    // The earlier run is put away before anything is read: its waiting count is dropped and a
    // running one stopped, so that it cannot write its number over the new result.
    m_query = SellDetailQuery(f);
    m_uncounted.reset();
    m_count->stop();
    // Each part gets its figures as it is read.
    PartFiller::Reader read =
        [reader = RowsAfter(MainConnStr, *m_query, Db::RowSet())](int limit) mutable {
            return WithSellDetailFigures(reader(limit));
        };
    // The reader that gives the first part is the one handed to the grid, so the filling goes on
    // from where this part ends.
    const Db::RowSet first = read(PartFiller::FirstPart);
    // A part shorter than asked for is the last, and the grid then gets an empty reader. Were
    // FirstPart 200, 199 rows would end the result, while exactly 200 would keep the reader, since
    // more may follow.
    DBGrid2->setRowSet(first, first.rowCount() < PartFiller::FirstPart ? PartFiller::Reader()
                                                                       : std::move(read));
    DBGrid2->fitColumnsToRows();
    const int shown = DBGrid2->records()->rowCount();
    showRecordCount(shown);
    // A result the first part holds whole is counted. A longer one is counted once its first
    // rows are on show (the window paints them before it takes the next event), so that they
    // neither wait for the count nor share the disk with it; the counter shows it when it is
    // in.
    if (!DBGrid2->isFilling()) {
        m_count->start(QStringLiteral("zt_TradeGoods"), SellDetailLineCondition(f), shown);
        return;
    }
    // Set before the event is posted, as startCount does nothing without it.
    m_uncounted = SellDetailLineCondition(f);
    // Posted as the window's paint is, after it: a queued call would come first.
    QCoreApplication::postEvent(this, new QEvent(staselldetail_detail::CountEvent),
                                Qt::LowEventPriority);
}

void TForm_sta_SellDetail::customEvent(QEvent *event)
{
    // RunGuarded stands in for the Guarded of the connects, since this call comes from the event
    // loop, and Qt does not support exceptions leaving an event handler.
    if (event->type() == staselldetail_detail::CountEvent)
        RunGuarded([this] { startCount(); });
    else
        LedgerFrame::customEvent(event);
}

void TForm_sta_SellDetail::startCount()
{
    // Nothing waits when an export has already started the count, or when the event of an earlier
    // run comes after that of a newer one was served.
    if (!m_uncounted)
        return;
    // The exchange empties m_uncounted as it hands the condition over, so a run's count starts
    // once, whether the event or the export gets here first.
    m_count->start(QStringLiteral("zt_TradeGoods"), *std::exchange(m_uncounted, std::nullopt),
                   std::nullopt);
    // The count may be in as soon as start returns; otherwise the counted signal shows it later.
    if (m_count->isCounted())
        showRecordCount(m_count->rows());
}

void TForm_sta_SellDetail::SpeedButton3Click()
{
    using namespace staselldetail_detail;
    // Before the first run there is no statement to read from, so the export is left to the frame.
    if (!m_query) {
        exportGrid();
        return;
    }
    // Written from the query, not from what the grid has filled so far.
    startCount();
    // startCount has come first, so rows() speaks of this run even if its event is still waiting.
    // 1,048,575 records fit beneath the title row; one more is refused.
    if (m_count->rows() > SheetRows) {
        dialogs().info(QStringLiteral("记录数超过Excel工作表所能容纳的%1行，无法导出，"
                                      "请缩小查询范围！")
                           .arg(SheetRows));
        return;
    }
    // Built from the stored statement, so filters changed since the last 确定 have no effect on the
    // export until it is pressed again.
    const BoundSql whole = OrderedPartedQuery(*m_query);
    RecordTableModel rows;
    rows.setColumns(DBGrid2->records()->columns());
    // The rows go through the same WithSellDetailFigures as the parts in the grid, so the sheet's
    // computed columns agree with those on screen. The whole result is held in memory here.
    rows.setRowSet(WithSellDetailFigures(Db::selectRows(MainConnStr, whole.sql, whole.values)));
    ExportGridToExcel(&rows, DBGrid2);
}
