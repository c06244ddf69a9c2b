/*
 * Shows the orders in a grid and collects one waybill number for each. Grid row 0 holds the
 * headings, so order i of m_ids sits in row i + 1, and filling, generating and saving all depend
 * on that shift. The caller adds the orders first; numbers then come from typing or from a
 * generated series, and both live only in the grid cells until the confirm button hands them to
 * SaveWaybillNumbers. Closing with cancel stores nothing.
 */
#include "order/shipping/WritePostID.h"

#include "platform/dialogs/UserDialogs.h"
#include "ui/GridLayout.h"
#include "ui/Guarded.h"

#include <QAbstractItemDelegate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace writepostid_detail {

// Rows 1 to 499 take orders; more orders get more rows.
constexpr int kGridRows = 500;
// The one column that takes input; it is also where the cursor lands after Enter and where saving
// reads from.
constexpr int kNumberColumn = 4;

} // namespace writepostid_detail

TForm_WritePostID::TForm_WritePostID(QWidget *owner)
    : QDialog(owner)
{
    using namespace writepostid_detail;
    setObjectName(QStringLiteral("Form_WritePostID"));
    setWindowTitle(QStringLiteral("填写单号"));
    resize(720, 480);

    StringGrid1 = new QTableWidget(kGridRows, 5, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // An order number, a nickname and a courier's waybill number show whole.
    const int widths[5] = {30, 100, 100, 100, 120};
    const QString samples[5] = {QString(), FittingSample(QStringLiteral("TradeNO")),
                                FittingSample(QStringLiteral("CustomerID")), QString(),
                                FittingSample(QStringLiteral("PostID"))};
    for (int column = 0; column < 5; ++column)
        StringGrid1->setColumnWidth(column,
                                    FittedColumnWidth(widths[column], QString(), samples[column]));
    const QStringList headers{QString(), QStringLiteral("订单编号"), QStringLiteral("客户网名"),
                              QStringLiteral("收件人"), QStringLiteral("货运单号")};
    // The headings are ordinary cells of row 0, because the table's own headers are hidden.
    for (int column = 0; column < 5; ++column)
        setCell(0, column, headers.at(column));
    // No row has cells yet, so this fills rows 1 to 499 with their numbers and with empty cells.
    ensureRows(kGridRows - 1);
    // Catches Enter while the grid itself has the focus. During typing the key goes to the cell
    // editor instead, which is why the delegate is connected as well.
    StringGrid1->installEventFilter(this);
    // Enter that ends typing in a number moves on as well.
    connect(StringGrid1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                // Qt closes the editor with this hint on Enter. Tab, Escape and loss of focus give
                // other hints and must not move the cursor a row down.
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    StringGrid1KeyPress();
            });

    auto *series = new QGroupBox(QStringLiteral("货运单号联想"), this);
    suiEdit1 = new QLineEdit(series);
    suiEdit1->setObjectName(QStringLiteral("suiEdit1"));
    SpeedButton0 = new QToolButton(series);
    SpeedButton0->setObjectName(QStringLiteral("SpeedButton0"));
    SpeedButton0->setText(QStringLiteral("批量生成后续单>>"));
    auto *seriesLayout = new QVBoxLayout(series);
    seriesLayout->addWidget(new QLabel(QStringLiteral("首张单号："), series));
    seriesLayout->addWidget(suiEdit1);
    seriesLayout->addWidget(SpeedButton0);
    SpeedButton2 = new QPushButton(QStringLiteral("确认"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    suiButton2 = new QPushButton(QStringLiteral("清空"), this);
    suiButton2->setObjectName(QStringLiteral("suiButton2"));
    suiButton1 = new QPushButton(QStringLiteral("取消"), this);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    // Buttons in a QDialog are auto-default otherwise, and Enter in the first-number box could
    // then press one of them, such as the one that saves.
    for (QPushButton *button : {SpeedButton2, suiButton2, suiButton1})
        button->setAutoDefault(false);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    auto *side = new QVBoxLayout;
    side->addWidget(series);
    side->addWidget(SpeedButton2);
    side->addWidget(suiButton2);
    side->addWidget(suiButton1);
    side->addStretch();
    side->addWidget(ProgressBar1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(StringGrid1, 1);
    layout->addLayout(side);

    connect(SpeedButton0, &QToolButton::clicked, this,
            Guarded(this, &TForm_WritePostID::SpeedButton0Click));
    connect(suiButton2, &QPushButton::clicked, this,
            Guarded(this, &TForm_WritePostID::suiButton2Click));
    connect(SpeedButton2, &QPushButton::clicked, this,
            Guarded(this, &TForm_WritePostID::SpeedButton2Click));
    connect(suiButton1, &QPushButton::clicked, this, &TForm_WritePostID::suiButton1Click);
    StringGrid1->setCurrentCell(1, kNumberColumn);
}

QString TForm_WritePostID::cell(int row, int column) const
{
    // A cell that was never filled has no item and reads as empty.
    const QTableWidgetItem *item = StringGrid1->item(row, column);
    return item ? item->text() : QString();
}

void TForm_WritePostID::setCell(int row, int column, const QString &text)
{
    // Items are made on first use and then belong to the table. The flags are set only at
    // creation, so later text changes leave a cell's editability as it is.
    QTableWidgetItem *item = StringGrid1->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        // Only the number column takes input; the rest is fixed.
        if (row == 0 || column != writepostid_detail::kNumberColumn)
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        StringGrid1->setItem(row, column, item);
    }
    item->setText(text);
}

void TForm_WritePostID::ensureRows(int lastRow)
{
    // An item in cell (1, 0) shows that the present rows are already filled, so filling starts at
    // the first new row. This must be worked out before the row count changes. With 500 rows and
    // lastRow 500, first is 500 and only that row is added; with lastRow 3 the loop does not run
    // and typed numbers stay.
    const int first =
        StringGrid1->rowCount() > 1 && StringGrid1->item(1, 0) ? StringGrid1->rowCount() : 1;
    if (lastRow >= StringGrid1->rowCount())
        StringGrid1->setRowCount(lastRow + 1);
    for (int row = first; row <= lastRow; ++row) {
        setCell(row, 0, QString::number(row));
        for (int column = 1; column < 5; ++column)
            setCell(row, column, QString());
    }
}

void TForm_WritePostID::AddOrder(const WaybillNumberOrder &order)
{
    m_ids << order.id;
    // Taken after the append, so the first order gets row 1, below the headings.
    const int row = int(m_ids.size());
    ensureRows(row);
    setCell(row, 1, order.tradeNo);
    setCell(row, 2, order.customerId);
    setCell(row, 3, order.receiver);
    setCell(row, 4, order.postId);
}

bool TForm_WritePostID::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == StringGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            StringGrid1KeyPress();
            // Reports the key as handled, so the grid and the dialog do not act on Enter a second
            // time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_WritePostID::StringGrid1KeyPress()
{
    const int row = StringGrid1->currentRow();
    // On the last row the cursor stays where it is instead of adding a row.
    if (row + 1 >= StringGrid1->rowCount())
        return;
    StringGrid1->setCurrentCell(row + 1, writepostid_detail::kNumberColumn);
}

void TForm_WritePostID::SpeedButton0Click()
{
    // One number is made per listed order. The series is complete before any cell changes, so a
    // refused first number leaves the grid as it was.
    const WaybillSeries series = MakeWaybillSeries(suiEdit1->text(), orderCount());
    if (!series.error.isEmpty()) {
        dialogs().message(series.error);
        return;
    }
    // Overwrites numbers already present, starting at row 1 whatever row is selected.
    for (int i = 0; i < series.numbers.size(); ++i)
        setCell(i + 1, writepostid_detail::kNumberColumn, series.numbers.at(i));
}

void TForm_WritePostID::suiButton2Click()
{
    // Clears the grid only. Confirming afterwards saves the empty texts, which wipes the numbers
    // the orders had.
    for (int row = 1; row < StringGrid1->rowCount(); ++row)
        setCell(row, writepostid_detail::kNumberColumn, QString());
}

void TForm_WritePostID::SpeedButton2Click()
{
    QList<WaybillNumberEntry> entries;
    // Runs over the orders and not over the grid rows, so text typed below the last order is
    // ignored.
    for (int i = 0; i < m_ids.size(); ++i)
        entries.append({m_ids.at(i), cell(i + 1, writepostid_detail::kNumberColumn)});
    // A range from 0 to 0 would turn the bar into a busy indicator, so an empty list still gets a
    // maximum of 1.
    ProgressBar1->setRange(0, qMax(1, int(entries.size())));
    ProgressBar1->setValue(0);
    // The bar advances inside the save's transaction, so a full bar comes before the commit. The
    // dialog closes with accept only once the save has returned; an exception keeps it open with
    // its numbers.
    SaveWaybillNumbers(entries, [this] { ProgressBar1->setValue(ProgressBar1->value() + 1); });
    accept();
}

void TForm_WritePostID::suiButton1Click()
{
    reject();
}
