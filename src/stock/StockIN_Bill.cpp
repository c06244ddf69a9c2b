/*
 * Shows one stock-in bill in read-only boxes and a grid. ShowStockInBillByNumber turns a bill
 * number into the bill's key, stores it in StockInID and runs the window; the show event then
 * leads to FormShow, which reads header and lines in one call and fills the controls. StockInID
 * must therefore be set before the window is shown, since nothing here reloads it afterwards.
 */
#include "stock/StockIN_Bill.h"

#include "core/MoneyText.h"
#include "platform/datetime/Clock.h"
#include "stock/StockBillBrowser.h"
#include "stock/StockBills.h"
#include "ui/Guarded.h"
#include "ui/RecordGrid.h"
#include "ui/SampleFit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace stockinbill_detail {

// A date as the program writes it; any other text as it stands.
QString dateShown(const QString &stored)
{
    const QDate date = Clock::parseDate(stored);
    return date.isValid() ? Clock::dateText(date) : stored;
}

} // namespace stockinbill_detail

TForm_StockIN_Bill::TForm_StockIN_Bill(QWidget *owner)
    : QDialog(owner)
{
    setWindowTitle(QStringLiteral("入库单"));
    const auto box = [this](const char *name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        edit->setBackgroundRole(QPalette::Button);
        return edit;
    };
    suiEdit1 = box("suiEdit1");
    suiEdit2 = box("suiEdit2");
    suiEdit4 = box("suiEdit4");
    suiEdit6 = box("suiEdit6");
    suiEdit5 = box("suiEdit5");
    FitToMoney(suiEdit5);
    DBGrid2 = new RecordGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setColumns(StockInLineColumns());

    auto *header = new QGridLayout;
    // Each logical column takes two grid columns, the caption in 2c and its box in 2c + 1: 入库原因 at
    // column 2 puts its caption in 4 and its box in 5.
    const auto place = [header](const QString &label, QLineEdit *edit, int row, int column) {
        auto *caption = new QLabel(label);
        caption->setBuddy(edit);
        header->addWidget(caption, row, column * 2);
        header->addWidget(edit, row, column * 2 + 1);
    };
    place(QStringLiteral("编号："), suiEdit1, 0, 0);
    place(QStringLiteral("日期："), suiEdit2, 0, 1);
    place(QStringLiteral("入库原因："), suiEdit4, 0, 2);
    place(QStringLiteral("供应商："), suiEdit6, 1, 0);
    place(QStringLiteral("金额："), suiEdit5, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(DBGrid2, 1);
    resize(688, 425);
}

void TForm_StockIN_Bill::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_StockIN_Bill::FormShow()
{
    const StockInBillView bill = ReadStockInBill(StockInID);
    if (!bill.header.isEmpty()) {
        const auto text = [&bill](const char *field) {
            return bill.header.value(QLatin1String(field)).toString();
        };
        suiEdit1->setText(text("BillID"));
        suiEdit2->setText(stockinbill_detail::dateShown(text("Date")));
        suiEdit4->setText(text("Reason"));
        const QVariant value = bill.header.value(QStringLiteral("Value"));
        // A null Value would convert to 0 and look like a bill worth nothing, so it leaves the box
        // blank instead.
        suiEdit5->setText(value.isNull() ? QString() : MoneyFigure::of(value.toDouble()).text());
        suiEdit6->setText(text("Provider"));
    }
    // Set outside the header test, so the grid shows whatever lines were read even when the header
    // came back empty.
    DBGrid2->setRows(StockBillLinesShown(StockBillKind::In, bill.lines));
}

bool ShowStockInBillByNumber(QWidget *owner, const QString &billID)
{
    const QString key = StockInBillKeyOf(billID);
    // The empty key stands for "no such bill"; leaving here keeps a blank window from opening.
    if (key.isEmpty())
        return false;
    TForm_StockIN_Bill view(owner);
    view.StockInID = key;
    view.exec();
    return true;
}
