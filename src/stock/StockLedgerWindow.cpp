#include "stock/StockLedgerWindow.h"

#include "catalogue/Provide.h"
#include "catalogue/SelGoods.h"
#include "goods/SelGoodsClass.h"
#include "platform/datetime/Clock.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "stock/StockLists.h"
#include "ui/DialogParts.h"
#include "ui/DropDownComboBox.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/ListCounts.h"
#include "ui/RecordGrid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace stockledgerwindow_detail {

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

QCheckBox *tick(const QString &caption, const char *name, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QDateEdit *datePicker(const char *name, QWidget *parent)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return edit;
}

QLineEdit *lineEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace stockledgerwindow_detail

StockLedgerWindow::StockLedgerWindow(StockBillKind kind, QWidget *parent)
    : QWidget(parent)
    , m_profile(StockLedgerProfileOf(kind))
{
    setWindowTitle(m_profile.caption);
    buildUi();
    resize(900, 520);
}

QWidget *StockLedgerWindow::buildFilterPanel()
{
    using namespace stockledgerwindow_detail;
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedWidth(241);

    suiCheckBox1 = tick(QStringLiteral("业务日期"), "suiCheckBox1", panel);
    DateTimePicker1 = datePicker("DateTimePicker1", panel);
    DateTimePicker2 = datePicker("DateTimePicker2", panel);
    suiCheckBox2 = tick(m_profile.reasonTick, "suiCheckBox2", panel);
    suiComboBox1 = new DropDownComboBox(QStringLiteral("suiComboBox1"), panel);
    suiCheckBox3 = tick(QStringLiteral("商品编号"), "suiCheckBox3", panel);
    suiEdit1 = lineEdit("suiEdit1", panel);
    SpeedButton9 = NewFlatButton(QStringLiteral("..."), QStringLiteral("SpeedButton9"), panel,
                                 QStringLiteral("单击选择商品"));
    suiCheckBox4 = tick(QStringLiteral("商品类别"), "suiCheckBox4", panel);
    suiEdit2 = lineEdit("suiEdit2", panel);
    suiButton1 = NewFlatButton(QStringLiteral("..."), QStringLiteral("suiButton1"), panel,
                               QStringLiteral("单击选择商品类别"));

    auto *grid = new QGridLayout;
    int row = 0;
    grid->addWidget(suiCheckBox1, row++, 0, 1, 3);
    grid->addWidget(DateTimePicker1, row++, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("至"), panel), row, 0, Qt::AlignRight);
    grid->addWidget(DateTimePicker2, row++, 1);
    grid->addWidget(suiCheckBox2, row++, 0, 1, 3);
    grid->addWidget(suiComboBox1, row++, 0, 1, 2);
    grid->addWidget(suiCheckBox3, row++, 0, 1, 3);
    grid->addWidget(suiEdit1, row, 0, 1, 2);
    grid->addWidget(SpeedButton9, row++, 2);
    grid->addWidget(suiCheckBox4, row++, 0, 1, 3);
    grid->addWidget(suiEdit2, row, 0, 1, 2);
    grid->addWidget(suiButton1, row++, 2);
    if (m_profile.supplierFilter) {
        suiCheckBox6 = tick(QStringLiteral("  供货商"), "suiCheckBox6", panel);
        suiComboBox4 = new DropDownComboBox(QStringLiteral("suiComboBox4"), panel);
        suiButton8 = NewFlatButton(QStringLiteral("..."), QStringLiteral("suiButton8"), panel,
                                   QStringLiteral("单击选择供货商"));
        grid->addWidget(suiCheckBox6, row++, 0, 1, 3);
        grid->addWidget(suiComboBox4, row, 0, 1, 2);
        grid->addWidget(suiButton8, row++, 2);
    }
    grid->setColumnStretch(1, 1);

    suiButton2 = NewNamedButton(QStringLiteral("确定"), QStringLiteral("suiButton2"), panel);
    SpeedButton1 = NewFlatButton(QStringLiteral("导出"), QStringLiteral("SpeedButton1"), panel,
                                 QStringLiteral("将当前记录导出到Excel格式"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(suiButton2);
    buttons->addWidget(SpeedButton1);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(panel);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addStretch();
    return panel;
}

void StockLedgerWindow::buildUi()
{
    QWidget *panel = buildFilterPanel();
    DBGrid2 = new RecordGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setColumns(stockledgerwindow_detail::columns(m_profile.kind));
    DBGrid2->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid2->setTitleSort(RecordGrid::TitleSort::ByField);
    DBGrid2->setWheelMovesRow(true);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    m_panels = AddStatusPanels(StatusBar1, {120, 120, 50});

    auto *body = new QHBoxLayout;
    body->addWidget(panel);
    body->addWidget(DBGrid2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(body, 1);
    layout->addWidget(StatusBar1);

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
    connect(DBGrid2, &RecordGrid::rowMoved, this, &W::ADOQuery1AfterScroll);
}

void StockLedgerWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    Guarded(this, &StockLedgerWindow::FormShow)();
}

void StockLedgerWindow::FormShow()
{
    const QDate today = Clock::today();
    DateTimePicker1->setDate(QDate(today.year(), today.month(), 1));
    DateTimePicker2->setDate(today);
    suiCheckBox1->setChecked(true);
    if (m_profile.supplierFilter) {
        suiComboBox4->clear();
        suiComboBox4->addItems(ProviderNameList());
        suiComboBox4->setCurrentIndex(-1);
    }
}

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
    if (const auto problem = CheckStockLedgerFilter(m_profile.kind, f)) {
        dialogs().info(problem->message);
        if (auto *control = findChild<QWidget *>(problem->control))
            control->setFocus();
        return;
    }
    DBGrid2->setRowSet(ReadStockLedger(m_profile.kind, f));
    m_panels[0]->setText(RowCountText(DBGrid2->records()->rowCount()));
    if (DBGrid2->isEmpty())
        dialogs().info(m_profile.emptyResult);
}

void StockLedgerWindow::ADOQuery1AfterScroll(int row)
{
    m_panels[1]->setText(row < 0 ? QString() : RowPositionText(row + 1));
}

QString StockLedgerWindow::panelText(int index) const
{
    const QLabel *panel = m_panels.value(index);
    return panel ? panel->text() : QString();
}

void StockLedgerWindow::SpeedButton1Click()
{
    ExportGridToExcel(nullptr, DBGrid2);
}

void StockLedgerWindow::SpeedButton9Click()
{
    TForm_selgoods picker(this);
    picker.exec();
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
    if (!name.isEmpty())
        suiComboBox4->setEditText(name);
}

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
    if (suiComboBox4->count() > 0)
        return;
    const QStringList names = ProviderNameList(50);
    if (!names.isEmpty())
        suiComboBox4->replaceItems(names);
}
