/*
 * Finds customers who have not traded for a given number of days and passes their contacts on to
 * the e-mail and text message windows. A run of suiButton1Click keeps its rows in m_result as well
 * as showing them, and both hand-offs work from m_result, not from the grid. They stay disabled
 * until a first run has finished, so m_result is filled before it is used.
 */
#include "statistics/sta_customerLose.h"

#include "customer/CellPhoneList.h"
#include "customer/CreateEmailAddressList.h"
#include "customer/MailRecipients.h"
#include "statistics/LostCustomers.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/RecordGrid.h"
#include "ui/StoppableRead.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace sta_customerlose_detail {

LedgerFrameSpec frameSpec()
{
    LedgerFrameSpec spec;
    spec.caption = QStringLiteral("流失客户统计");
    spec.gridName = QStringLiteral("DBGrid1");
    spec.sortByTitle = false;
    // Appends one column; the call order is the order in the grid.
    const auto add = [&spec](const char *field, const char *title, int width) {
        spec.columns.append({QString::fromUtf8(title), QString::fromLatin1(field), width});
    };
    add("customerID", "网名", 100);
    add("Name", "姓名", 60);
    add("LastTradeDate", "最后交易日期", 87);
    // Applies to the column added last, so it has to stay directly behind the LastTradeDate line.
    spec.columns.last().background = QColor(0xff, 0xff, 0xe1); // the tooltip's pale yellow
    add("times", "交易次数", 60);
    add("memberGrade", "会员级别", 80);
    add("City", "市/县", 60);
    add("Adr", "地址", 260);
    add("Tel", "电话号码", 100);
    add("Zip", "邮编", 50);
    add("eMail", "Email", 120);
    add("QQ", "QQ", 80);
    add("score", "消费积分", 60);
    add("amount", "交易额", 60);
    add("amount_include_ship", "交易额(含邮资)", 88);
    add("memberID", "会员编号", 66);
    add("preDeposit", "预存余额", 55);
    add("RegTime", "登记时间", 66);
    return spec;
}

} // namespace sta_customerlose_detail

TForm_sta_customerLose::TForm_sta_customerLose(QWidget *parent)
    : LedgerFrame(sta_customerlose_detail::frameSpec(), parent)
{
    DBGrid1 = grid();
    // Several rows can be selected; the hand-offs take the whole result all the same.
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The cut-off is counted in days back from today, not picked.
    DateTimePicker1->hide();
    DateTimePicker2->hide();
    QWidget *panel = filterPanel();
    CSpinEdit1 = new QSpinBox(panel);
    CSpinEdit1->setObjectName(QStringLiteral("CSpinEdit1"));
    // Negative numbers are accepted too and go to LostCustomerCutOff as entered.
    CSpinEdit1->setRange(-99999, 99999);
    CSpinEdit1->setValue(120);
    suiButton1 = NewNamedButton(QStringLiteral("确定"), QStringLiteral("suiButton1"), panel);
    SpeedButton1 = NewFlatButton(QStringLiteral("导出"), QStringLiteral("SpeedButton1"), panel,
                                 QStringLiteral("将当前记录导出到Excel格式"));
    SpeedButton19 =
        NewFlatButton(QStringLiteral("Email地址"), QStringLiteral("SpeedButton19"), panel);
    SpeedButton33 =
        NewFlatButton(QStringLiteral("短信群发"), QStringLiteral("SpeedButton33"), panel);
    // Nothing to hand over before a first result.
    SpeedButton19->setEnabled(false);
    SpeedButton33->setEnabled(false);

    auto *row = new QHBoxLayout(panel);
    row->addWidget(new QLabel(QStringLiteral("最近成交日期在："), panel));
    row->addWidget(CSpinEdit1);
    row->addWidget(new QLabel(QStringLiteral("天以前的客户"), panel));
    row->addSpacing(12);
    row->addWidget(suiButton1);
    row->addStretch(1);
    row->addWidget(SpeedButton1);
    row->addWidget(SpeedButton19);
    row->addWidget(SpeedButton33);

    using W = TForm_sta_customerLose;
    connect(suiButton1, &QPushButton::clicked, this, Guarded(this, &W::suiButton1Click));
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton1Click));
    connect(SpeedButton19, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton19Click));
    connect(SpeedButton33, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton33Click));
    resize(1000, 560);
}

void TForm_sta_customerLose::suiButton1Click()
{
    // The cut-off is worked out while the closure is being built, before the read begins. The read
    // therefore uses the day count as it stood at the click, even if the box is changed meanwhile.
    auto found = StoppableRead(this, [cutOff = LostCustomerCutOff(CSpinEdit1->value())] {
        return ReadLostCustomersBefore(cutOff);
    });
    if (!found)
        return; // stopped: the last result stays
    // Replaced only after a complete read, so the hand-offs and the grid keep describing the same
    // run. The rows are moved, and found must not be used below this line.
    m_result = std::move(*found);
    showRows(m_result);
    // A finished run enables both buttons even if it found nobody; the hand-offs then work with an
    // empty result.
    SpeedButton19->setEnabled(true);
    SpeedButton33->setEnabled(true);
}

void TForm_sta_customerLose::SpeedButton1Click()
{
    exportGrid();
}

void TForm_sta_customerLose::SpeedButton19Click()
{
    // The recipients are filled in before the window is created, so they are ready when it opens.
    // exec() blocks until it is closed, and the window ends with this method.
    FillMailRecipients(LostCustomerContacts(m_result));
    TForm_CreateEmailAddressList window(this);
    window.exec();
}

void TForm_sta_customerLose::SpeedButton33Click()
{
    // Same order as for the e-mail addresses: recipients first, then the modal window.
    FillSmsRecipientsFirstMobile(LostCustomerContacts(m_result));
    TForm_CellPhoneList window(this);
    window.exec();
}
