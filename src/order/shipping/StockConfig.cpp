#include "order/shipping/StockConfig.h"

#include "core/AppGlobals.h"
#include "order/shipping/ShippingConditions.h"
#include "platform/db/Database.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/RecordGrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace stockconfig_detail {

const QString NoMark = QStringLiteral("无");
const QString AnyMark = QStringLiteral("不限");

// A drop-down box that says when its list is about to open.
class DropDownBox : public QComboBox
{
public:
    using QComboBox::QComboBox;
    std::function<void()> aboutToDrop;
    void showPopup() override
    {
        if (aboutToDrop)
            aboutToDrop();
        QComboBox::showPopup();
    }
};

} // namespace stockconfig_detail

QStringList PickingMarkChoices()
{
    using namespace stockconfig_detail;
    QStringList choices;
    for (const QSqlRecord &row :
         Db::select(MainConnStr, QStringLiteral("SELECT sFlag FROM zt_TradeFlag ORDER BY rowid"))) {
        const QString mark = row.value(0).toString();
        if (!mark.isEmpty())
            choices << mark;
    }
    choices << NoMark << AnyMark;
    return choices;
}

PartedQuery PickingSummaryQuery(const QString &mark, const QString &sndBillOrder)
{
    using namespace stockconfig_detail;
    const bool byPlace = sndBillOrder == QStringLiteral("货品仓位");
    QStringList keys{QStringLiteral("GoodsNO"), QStringLiteral("GoodsName"), QStringLiteral("Spec"),
                     QStringLiteral("Stock_Place")};
    // By place, the goods of one place keep the order of the groups.
    if (byPlace)
        keys.move(3, 0);
    const QString columns = QStringLiteral(
        "SELECT GoodsNO, GoodsName, Spec, Stock_Place, sum(\"Count\") AS \"Count\" FROM zt_TradeGoods");
    QVariantList values{ShippingStage};
    QString sql;
    if (mark != AnyMark && mark != NoMark) {
        // The orders of one mark are few: their lines are read by their orders' keys and sorted.
        sql = columns + QStringLiteral(" WHERE TradeID IN (SELECT ID FROM zt_Trade WHERE "
                                       "zt_Trade.TradeStatus = ? AND zt_Trade.bSnd = 0 AND "
                                       "zt_Trade.flag = ?)");
        values << mark;
    } else {
        // Only the lines of unfinished orders are in the partial indexes (a finished order's
        // lines are marked bOver), walked in the order of the groups, so the first groups need
        // no more than their own lines; each line's order is found by its key (its stage and
        // shipped flag are not to pick the stage's index instead).
        QString condition;
        if (mark == NoMark) {
            // The mark box stores "无" for an order without a mark; older orders hold nothing.
            condition = QStringLiteral(" AND coalesce(zt_Trade.flag, '') IN ('', ?)");
            values << NoMark;
        }
        sql = columns + QStringLiteral(" INDEXED BY ") +
              (byPlace ? QStringLiteral("zt_TradeGoods_open_Stock_Place")
                       : QStringLiteral("zt_TradeGoods_open_GoodsNO")) +
              QStringLiteral(" WHERE bOver = 0 AND EXISTS (SELECT 1 FROM zt_Trade WHERE "
                             "zt_Trade.ID = zt_TradeGoods.TradeID AND +zt_Trade.TradeStatus = ? "
                             "AND +zt_Trade.bSnd = 0") +
              condition + u')';
    }
    PartedQuery query{{sql, values}, keys, false, true};
    query.groupedByKeys = true;
    return query;
}

TForm_StockConfig::TForm_StockConfig(QWidget *owner)
    : QDialog(owner)
{
    using namespace stockconfig_detail;
    setObjectName(QStringLiteral("Form_StockConfig"));
    setWindowTitle(QStringLiteral("仓库配货"));
    resize(640, 460);

    auto *marks = new QGroupBox(QStringLiteral("订单标记"), this);
    auto *box = new DropDownBox(marks);
    box->aboutToDrop = [this] { RunGuarded([this] { ComboBox1DropDown(); }); };
    ComboBox1 = box;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->lineEdit()->setReadOnly(true);
    ComboBox1->setEditText(AnyMark);
    auto *marksLayout = new QHBoxLayout(marks);
    marksLayout->addWidget(ComboBox1);
    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    SpeedButton3 = new QToolButton(this);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setText(QStringLiteral("导出"));
    auto *top = new QHBoxLayout;
    top->addWidget(marks);
    top->addWidget(BitBtn1);
    top->addWidget(SpeedButton3);
    top->addStretch();

    DBGrid1 = new RecordGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("编号"), QStringLiteral("GoodsNO"), 100},
                         {QStringLiteral("名称"), QStringLiteral("GoodsName"), 302},
                         {QStringLiteral("规格"), QStringLiteral("Spec"), 59},
                         {QStringLiteral("数量"), QStringLiteral("Count"), 39},
                         {QStringLiteral("仓位"), QStringLiteral("Stock_Place"), 71}});
    DBGrid1->setStyleSheet(
        QStringLiteral("QTableView { selection-background-color: navy; selection-color: white; }"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1);

    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm_StockConfig::BitBtn1Click));
    connect(SpeedButton3, &QToolButton::clicked, this,
            Guarded(this, &TForm_StockConfig::SpeedButton3Click));
}

void TForm_StockConfig::ComboBox1DropDown()
{
    if (ComboBox1->count() > 0)
        return;
    const QString shown = ComboBox1->currentText();
    ComboBox1->addItems(PickingMarkChoices());
    ComboBox1->setEditText(shown);
}

void TForm_StockConfig::BitBtn1Click()
{
    LoadPickingSummary(ComboBox1->currentText());
}

void TForm_StockConfig::LoadPickingSummary(const QString &mark)
{
    // A group costs the look-up of every open line of it and of its order: parts of a few
    // hundred groups keep each idle step within a few tens of milliseconds.
    constexpr int GroupsInPart = 250;
    DBGrid1->fillInParts(MainConnStr, PickingSummaryQuery(mark, BaseSettings.SndBillOrder),
                         GroupsInPart);
}

void TForm_StockConfig::SpeedButton3Click()
{
    DBGrid1->finishFill();
    ExportGridToExcel(nullptr, DBGrid1);
}
