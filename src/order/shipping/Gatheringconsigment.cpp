#include "order/shipping/Gatheringconsigment.h"

#include "catalogue/SelSndStyle.h"
#include "order/review/OrderGoodsList.h"
#include "order/review/OrderWindowParts.h"
#include "order/review/SoldItemsWebTab.h"
#include "order/shipping/ShippingConditions.h"
#include "order/shipping/ShippingData.h"
#include "ui/Guarded.h"
#include "ui/Openers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace gatheringconsigment_detail {

const QString Caption = QStringLiteral("发货出库");
const QString LeftKey = QStringLiteral("Rcv_Snd_Left");
const QString BottomKey = QStringLiteral("Rcv_Snd_Bottom");
const QString MemoKey = QStringLiteral("Rcv_Snd_Memo");

} // namespace gatheringconsigment_detail

TForm_gatheringconsigment::TForm_gatheringconsigment(QWidget *owner)
    : QWidget(owner)
{
    setObjectName(QStringLiteral("Form_gatheringconsigment"));
    setWindowTitle(gatheringconsigment_detail::Caption);
    resize(1000, 520);
    buildUi();
    connectHandlers();
    FormCreate();
    bindPrintingOperations();
}

TForm_gatheringconsigment::~TForm_gatheringconsigment() = default;

void TForm_gatheringconsigment::connectHandlers()
{
    connect(Label7, &QToolButton::clicked, this,
            Guarded(this, &TForm_gatheringconsigment::Label7Click));
    connect(Label6, &QToolButton::clicked, this, &TForm_gatheringconsigment::Label6Click);
    connect(Label8, &QToolButton::clicked, this, &TForm_gatheringconsigment::Label8Click);
    connect(SpeedButton4, &QToolButton::clicked, this,
            Guarded(this, &TForm_gatheringconsigment::SpeedButton4Click));
    connect(ListView2, &OrderList::rowsLoaded, this, &TForm_gatheringconsigment::listLoaded);
    connect(ListView2, &OrderList::currentOrderChanged, this,
            [this] { RunGuarded([this] { ListView2SelectItem(); }); });
    connect(ListView2, &OrderList::listDoubleClicked, this, [this](bool onRow) {
        if (onRow)
            RunGuarded([this] { ListView2DblClick(); });
    });
    connect(N4, &QAction::triggered, this, Guarded(this, &TForm_gatheringconsigment::N4Click));
    connect(N7, &QAction::triggered, this, Guarded(this, &TForm_gatheringconsigment::N7Click));
    connect(N8, &QAction::triggered, this, Guarded(this, &TForm_gatheringconsigment::N8Click));
    connect(N56, &QAction::triggered, this, Guarded(this, &TForm_gatheringconsigment::N56Click));
    connect(Splitter4, &QSplitter::splitterMoved, this,
            [this] { RunGuarded([this] { Splitter4Moved(); }); });
    connect(Splitter1, &QSplitter::splitterMoved, this,
            [this] { RunGuarded([this] { Splitter1Moved(); }); });
    connect(Splitter2, &QSplitter::splitterMoved, this,
            [this] { RunGuarded([this] { Splitter2Moved(); }); });
    PopUpOnRightClick(ListView2, PopupMenu1);
    PopUpOnRightClick(ListView1, PopupMenu2);
    connect(PopupMenu1, &QMenu::aboutToShow, this,
            [this] { N4->setEnabled(Openers::tradeDetail().installed()); });

    // The filter tree and the search.
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this] { RunGuarded([this] { TreeView1Click(); }); });
    connect(ComboBox1, &QComboBox::activated, this,
            [this] { RunGuarded([this] { ComboBox1Change(); }); });
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this,
            [this] { RunGuarded([this] { ComboBox1Change(); }); });
    connect(BitBtn7, &QPushButton::clicked, this,
            Guarded(this, &TForm_gatheringconsigment::BitBtn7Click));
    connect(Edit_Find->lineEdit(), &QLineEdit::returnPressed, BitBtn7, &QPushButton::click);
    connect(suiEdit2, &QLineEdit::returnPressed, this,
            Guarded(this, &TForm_gatheringconsigment::suiEdit2KeyPress));
    suiEdit2->installEventFilter(this);
    for (QCheckBox *box : {suiCheckBox1, suiCheckBox2, suiCheckBox3, suiCheckBox4})
        box->installEventFilter(this);

    // The selected-order pane.
    connect(suiComboBox1, &QComboBox::currentTextChanged, this,
            Guarded(this, &TForm_gatheringconsigment::suiComboBox1Change));
    connect(SpeedButton7, &QToolButton::clicked, this,
            Guarded(this, &TForm_gatheringconsigment::SpeedButton7Click));
    connect(SpeedButton22, &QToolButton::clicked, this,
            &TForm_gatheringconsigment::SpeedButton22Click);
    connect(SpeedButton14, &QToolButton::clicked, this,
            &TForm_gatheringconsigment::SpeedButton14Click);
    connect(SpeedButton15, &QToolButton::clicked, this,
            &TForm_gatheringconsigment::SpeedButton15Click);
    connect(SpeedButton3, &QToolButton::clicked, this,
            &TForm_gatheringconsigment::SpeedButton3Click);
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { RunGuarded([this] { PageControl1Change(); }); });
}

void TForm_gatheringconsigment::bindOperation(QAbstractButton *button, std::function<void()> run)
{
    if (!m_operations.contains(button))
        connect(button, &QAbstractButton::clicked, this, [this, button] { runOperation(button); });
    m_operations.insert(button, std::move(run));
    button->setEnabled(true);
    updateListButtons();
}

void TForm_gatheringconsigment::bindOperation(QAction *action, std::function<void()> run)
{
    if (!m_operations.contains(action))
        connect(action, &QAction::triggered, this, [this, action] { runOperation(action); });
    m_operations.insert(action, std::move(run));
    action->setEnabled(true);
}

bool TForm_gatheringconsigment::runOperation(const QObject *control)
{
    const auto found = m_operations.constFind(control);
    if (found == m_operations.constEnd())
        return false;
    // A copy: the operation may bind again while it runs.
    const std::function<void()> run = found.value();
    RunGuarded(run);
    return true;
}

void TForm_gatheringconsigment::updateListButtons()
{
    const bool rows = ListView2->rows()->rowCount() > 0;
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
             BitBtn5, BitBtn4, BitBtn2, SpeedButton8, SpeedButton19})
        button->setEnabled(rows && isBound(button));
}

int TForm_gatheringconsigment::selectedRow() const
{
    return ListView2->currentRow();
}

QString TForm_gatheringconsigment::rowKey(int row) const
{
    return ListView2->rows()->key(row);
}

QList<int> TForm_gatheringconsigment::tickedRowsLastFirst() const
{
    QList<int> rows = ListView2->rows()->tickedRows();
    std::reverse(rows.begin(), rows.end());
    return rows;
}

QList<int> TForm_gatheringconsigment::actionRows() const
{
    const QList<int> ticked = tickedRowsLastFirst();
    if (!ticked.isEmpty())
        return ticked;
    const int row = selectedRow();
    return row < 0 ? QList<int>() : QList<int>{row};
}

void TForm_gatheringconsigment::removeOrderRow(int row)
{
    ListView2->rows()->removeOrderRow(row);
}

QString TForm_gatheringconsigment::statusPanelText(int panel) const
{
    return panel >= 0 && panel < m_panels.size() ? m_panels.at(panel)->text() : QString();
}

void TForm_gatheringconsigment::FormCreate()
{
    RunGuarded([this] { LoadGoodsPaneWidths(); });
    for (const QString &root : LazyTreeRoots())
        new QTreeWidgetItem(TreeView1, {root});
    TreeView1->expandAll();
    m_webTab = new SoldItemsWebTab(TabSheet2);
    CppWebBrowser1 = m_webTab->browser();
    m_webTab->searchEachLoad([this] {
        const int row = selectedRow();
        return row < 0 ? QString() : rowKey(row);
    });
}

void TForm_gatheringconsigment::restoreSizes()
{
    using namespace gatheringconsigment_detail;
    RestorePaneSize(Splitter4, LeftKey, 0);
    RestorePaneSize(Splitter1, BottomKey, 1);
    RestorePaneSize(Splitter2, MemoKey, 1);
}

void TForm_gatheringconsigment::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The remembered sizes apply to the window as laid out.
    RunGuarded([this] { restoreSizes(); });
    FormShow();
}

void TForm_gatheringconsigment::FormShow()
{
    RunGuarded([this] { LoadTradeFlags(); });
    RunGuarded([this] {
        BuildOrderColumns();
        ListSql = StageListSql(ListView2->FieldList);
        LoadOrderList();
    });
    Edit_Find->setFocus();
    Memo1->setReadOnly(false);
    RunGuarded([this] {
        const QSignalBlocker blocker(ComboBox1);
        ComboBox1->setCurrentIndex(
            LoadStyleValue(ShippingSearchModeKey, DefaultShippingSearchMode));
    });
}

bool TForm_gatheringconsigment::eventFilter(QObject *watched, QEvent *event)
{
    // The state boxes only show the order: clicks and keys do not reach them.
    if (watched == suiCheckBox1 || watched == suiCheckBox2 || watched == suiCheckBox3 ||
        watched == suiCheckBox4) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        default:
            return QWidget::eventFilter(watched, event);
        }
    }
    if (watched == suiEdit2 &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        QPalette colours = suiEdit2->palette();
        colours.setColor(QPalette::Base, event->type() == QEvent::FocusIn
                                             ? QColor(Qt::white)
                                             : colours.color(QPalette::Button));
        suiEdit2->setPalette(colours);
    }
    return QWidget::eventFilter(watched, event);
}

void TForm_gatheringconsigment::BuildOrderColumns()
{
    ListView2->SetupColumns();
}

void TForm_gatheringconsigment::LoadOrderList()
{
    ListView2->PageSql = ListSql;
    ListView2->LoadListRows();
}

void TForm_gatheringconsigment::listLoaded(int count)
{
    m_panels.at(0)->setText(QStringLiteral("总记录：%1条").arg(count));
    updateListButtons();
    if (count == 0)
        ListView1->clearLines();
}

void TForm_gatheringconsigment::RefreshOrderRow(int row)
{
    ListView2->RefreshRow(row);
}

void TForm_gatheringconsigment::Label7Click()
{
    LoadOrderList();
}

void TForm_gatheringconsigment::Label6Click()
{
    ListView2->rows()->tickAll();
}

void TForm_gatheringconsigment::Label8Click()
{
    ListView2->rows()->invertTicks();
}

void TForm_gatheringconsigment::ListView2DblClick()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    Openers::TradeDetailRequest request;
    request.tradeId = rowKey(row);
    request.stageName = gatheringconsigment_detail::Caption;
    if (!Openers::tradeDetail().open(this, request))
        return;
    RefreshOrderRow(row);
    ShowSelectedOrderInfo();
}

void TForm_gatheringconsigment::N4Click()
{
    ListView2DblClick();
}

void TForm_gatheringconsigment::N7Click()
{
    if (!ListView2->ConfigureColumns())
        return;
    // A search or filter is dropped with the old columns.
    ListSql = StageListSql(ListView2->FieldList);
    LoadOrderList();
}

void TForm_gatheringconsigment::N8Click()
{
    ListView2->SaveLayout();
}

void TForm_gatheringconsigment::SpeedButton4Click()
{
    TForm_selSndStyle picker(this);
    picker.exec();
    const QString style = picker.SelSndStyle;
    if (style.isEmpty())
        return;
    for (int row : actionRows())
        SetOrderShippingStyle(row, style);
}

void TForm_gatheringconsigment::SetOrderShippingStyle(int row, const QString &style)
{
    StoreOrderShippingStyle(rowKey(row), style);
    for (int column = 0; column < ListView2->ColumnCount; ++column) {
        if (ListView2->Columns.at(column).fieldName.compare(QLatin1String("sndStyle"),
                                                            Qt::CaseInsensitive) == 0)
            ListView2->rows()->setCell(row, column, style);
    }
}

void TForm_gatheringconsigment::Splitter4Moved()
{
    StorePaneSize(Splitter4, gatheringconsigment_detail::LeftKey, 0);
}

void TForm_gatheringconsigment::Splitter1Moved()
{
    StorePaneSize(Splitter1, gatheringconsigment_detail::BottomKey, 1);
}

void TForm_gatheringconsigment::Splitter2Moved()
{
    StorePaneSize(Splitter2, gatheringconsigment_detail::MemoKey, 1);
}
