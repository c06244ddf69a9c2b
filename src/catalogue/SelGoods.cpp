/*
 * Lets the user pick one plain goods or one bundle and copies its fields into the Sel… members
 * before the dialog closes. The constructor builds both tabs, restores the saved lower page and
 * loads the goods, while the bundles are queried only when their tab is first opened. Typing in
 * the bundle search box runs the query again. Both pick handlers clear the previous pick, copy the
 * current record if there is one and accept, so an accepted dialog can still hold no goods.
 * SelKind tells the two sources apart.
 */
#include "catalogue/SelGoods.h"

#include "catalogue/GoodsBrowser.h"
#include "core/AppGlobals.h"
#include "core/DataHelpers.h"
#include "core/MoneyText.h"
#include "platform/db/Database.h"
#include "ui/Guarded.h"
#include "ui/Openers.h"
#include "ui/RecordGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace selgoods_detail {

// FormCreate reads the page under this key and PageControl2Change writes it, so both must go on
// using the same one.
const QString LowerPageKey = QStringLiteral("SelGoods_Index");
const QString BundleKind = QStringLiteral("组合装");

// A price as the openers take it: its general form, empty for none.
QString priceText(const QVariant &value)
{
    // A null price gives an empty string, while a stored 0 is still formatted as a figure, so the
    // opener can tell "no price" from "price zero".
    return value.isNull() ? QString() : MoneyFigure::of(value.toDouble()).text();
}

} // namespace selgoods_detail

TForm_selgoods::TForm_selgoods(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_selgoods"));
    setWindowTitle(QStringLiteral("选择商品"));
    resize(780, 540);
    // The widgets must exist before FormCreate, which restores a page of Goods and loads its list.
    buildUi();
    FormCreate();
}

void TForm_selgoods::buildUi()
{
    GoodsBrowser::Options options;
    options.searchColumns = {QStringLiteral("GoodsNO"),   QStringLiteral("ProviderGoodsNO"),
                             QStringLiteral("Name"),      QStringLiteral("pyCode"),
                             QStringLiteral("Spec"),      QStringLiteral("barCode"),
                             QStringLiteral("Trade_name")};
    options.collapsePreviousNode = true;
    options.titleClickSorts = true;
    Goods = new GoodsBrowser(options);
    Goods->setObjectName(QStringLiteral("TabSheet1"));

    // The button is added to the browser's own top bar, so it appears on the plain goods page and
    // not beside the bundles.
    SpeedButton4 = new QToolButton(Goods);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    SpeedButton4->setText(QStringLiteral("新建"));
    // New goods are entered in the goods editor of the goods subsystem.
    SpeedButton4->setEnabled(Openers::goodsEditor().installed());
    Goods->TopBar->addWidget(SpeedButton4);

    // Created without a parent, like Goods above; addTab below hands both pages to the tab widget,
    // which then owns them.
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto *bundleLabel =
        new QLabel(QStringLiteral("输入商品名称/编号/名称首拼音字母查询："), TabSheet2);
    suiEdit1 = new QLineEdit(TabSheet2);
    suiEdit1->setObjectName(QStringLiteral("suiEdit1"));
    bundleLabel->setBuddy(suiEdit1);
    DBGrid3 = new RecordGrid(TabSheet2);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid3->setColumns(BundleGoodsColumns());
    DBGrid3->setTitleSort(RecordGrid::TitleSort::ByField);
    auto *bundleStatus = new QStatusBar(TabSheet2);
    bundleStatus->setSizeGripEnabled(false);
    bundleStatus->addWidget(new QLabel(QStringLiteral("双击选择商品"), bundleStatus));
    auto *bundleBar = new QHBoxLayout;
    bundleBar->addWidget(bundleLabel);
    bundleBar->addWidget(suiEdit1, 1);
    auto *bundleLayout = new QVBoxLayout(TabSheet2);
    bundleLayout->setContentsMargins(0, 0, 0, 0);
    bundleLayout->addLayout(bundleBar);
    bundleLayout->addWidget(DBGrid3, 1);
    bundleLayout->addWidget(bundleStatus);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(Goods, QStringLiteral("普通商品"));
    PageControl1->addTab(TabSheet2, QStringLiteral("组合装商品"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl1);

    // Enter in the search box only moves the focus to the list; a second Enter there raises
    // enterPressed and picks the current goods. The bundle page works the same way.
    connect(Goods->Edit1, &QLineEdit::returnPressed, this, [this] { Goods->DBGrid1->setFocus(); });
    connect(Goods->DBGrid1, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &TForm_selgoods::DBGrid1DblClick));
    connect(Goods->DBGrid1, &RecordGrid::enterPressed, this,
            Guarded(this, &TForm_selgoods::DBGrid1DblClick));
    connect(SpeedButton4, &QToolButton::clicked, this,
            Guarded(this, &TForm_selgoods::SpeedButton4Click));
    // textChanged fires on every edit of the text, so each keystroke runs a new bundle query.
    connect(suiEdit1, &QLineEdit::textChanged, this,
            Guarded(this, &TForm_selgoods::suiEdit1Change));
    connect(suiEdit1, &QLineEdit::returnPressed, this, [this] { DBGrid3->setFocus(); });
    connect(DBGrid3, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &TForm_selgoods::DBGrid3DblClick));
    connect(DBGrid3, &RecordGrid::enterPressed, this,
            Guarded(this, &TForm_selgoods::DBGrid3DblClick));
    connect(PageControl1, &QTabWidget::currentChanged, this,
            Guarded(this, &TForm_selgoods::PageControl1Change));
}

void TForm_selgoods::FormCreate()
{
    const int lowerPage = LoadStyleValue(selgoods_detail::LowerPageKey, 0);
    // Only a stored 1 selects the second page; any other value, such as 0, -1 or 5, falls back to
    // the first, so a bad setting can't ask for a page that isn't there.
    Goods->PageControl2->setCurrentIndex(lowerPage == 1 ? 1 : 0);
    // Connected only now: restoring the page is no change of the user's.
    connect(Goods->PageControl2, &QTabWidget::currentChanged, this,
            Guarded(this, &TForm_selgoods::PageControl2Change));
    Goods->BuildClassTree();
    Goods->LoadAllGoods();
}

void TForm_selgoods::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

// PickContext is read here and not in the constructor, because the opener can set it only once the
// object exists. The bundle tab is hidden rather than removed, so TabSheet2 stays a valid page of
// the tab widget.
void TForm_selgoods::FormShow()
{
    Goods->Edit1->setFocus();
    if (PickContext == QLatin1String("Fitdetail"))
        PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), false);
}

void TForm_selgoods::SpeedButton4Click()
{
    // The list is not reloaded: a goods saved in the editor shows after the next search.
    Openers::goodsEditor().open(this, QString());
}

// The first visit to the bundle tab lists the bundles with an empty search text. Later visits keep
// the rows and the search as they were, since loadBundles has set m_bundlesOpen.
void TForm_selgoods::PageControl1Change()
{
    if (PageControl1->currentWidget() == TabSheet2 && !m_bundlesOpen)
        loadBundles(QString());
}

void TForm_selgoods::suiEdit1Change()
{
    // A text change while another tab is in front runs no query.
    if (PageControl1->currentWidget() != TabSheet2)
        return;
    loadBundles(suiEdit1->text());
}

// Fills the bundle list for the first visit and for each search. An empty condition leaves out the
// WHERE clause, so the whole table is listed in GoodsNO order. The values travel to Db::select
// beside the SQL, so they must stay paired with the condition that produced them.
void TForm_selgoods::loadBundles(const QString &text)
{
    const BoundSql condition =
        ContainsAnyCondition({QStringLiteral("GoodsNO"), QStringLiteral("Name"),
                              QStringLiteral("py"), QStringLiteral("Spec"), QStringLiteral("Unit"),
                              QStringLiteral("TradeName"), QStringLiteral("Remark")},
                             text);
    QString sql = QStringLiteral("SELECT * FROM zt_GoodsFit");
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition.sql;
    sql += QStringLiteral(" ORDER BY GoodsNO");
    DBGrid3->setRows(Db::select(MainConnStr, sql, condition.values));
    // Set after the rows are in place: should the query leave by an exception, the flag stays
    // false and the next visit to the tab tries again.
    m_bundlesOpen = true;
}

// The page is stored at each switch, so it is kept however the dialog is closed later.
void TForm_selgoods::PageControl2Change()
{
    SaveStyleValue(selgoods_detail::LowerPageKey, Goods->PageControl2->currentIndex(), QString());
}

// The old pick is cleared first, because accept runs even when the list has no current record; the
// opener then finds SelGoodsNO empty and must test it. A null Stocks_warning becomes 0 through
// toInt.
void TForm_selgoods::DBGrid1DblClick()
{
    SelGoodsNO.clear();
    SelGoodsName.clear();
    SelSpec.clear();
    SelUnit.clear();
    SelStocksWarning = 0;
    const QSqlRecord goods = Goods->currentGoods();
    if (!goods.isEmpty()) {
        SelGoodsNO = goods.value("GoodsNO").toString();
        SelGoodsName = goods.value("Name").toString();
        SelSpec = goods.value("Spec").toString();
        SelUnit = goods.value("Unit").toString();
        SelStocksWarning = goods.value("Stocks_warning").toInt();
        SelPriceDetail = selgoods_detail::priceText(goods.value("Price_detail"));
        SelPriceCost = selgoods_detail::priceText(goods.value("Price_cost"));
        SelClassPath = goods.value("Class").toString();
    }
    // An empty kind marks a plain goods; DBGrid3DblClick sets the bundle kind instead.
    SelKind.clear();
    accept();
}

// Works like DBGrid1DblClick on the bundle record. Cost price, class path and stock warning are
// not read from a bundle, so in a window used for one pick they keep their initial empty or zero
// values.
void TForm_selgoods::DBGrid3DblClick()
{
    SelGoodsNO.clear();
    SelGoodsName.clear();
    SelSpec.clear();
    SelUnit.clear();
    SelStocksWarning = 0;
    const QSqlRecord bundle = DBGrid3->currentRecord();
    if (!bundle.isEmpty()) {
        SelGoodsNO = bundle.value("GoodsNO").toString();
        SelGoodsName = bundle.value("Name").toString();
        SelSpec = bundle.value("Spec").toString();
        SelUnit = bundle.value("Unit").toString();
        SelPriceDetail = selgoods_detail::priceText(bundle.value("Price_detail"));
    }
    SelKind = selgoods_detail::BundleKind;
    accept();
}
