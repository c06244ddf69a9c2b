/*
 * Writes the orders shipped in a period as fixed-width text lines. Showing the window fills the
 * memo directly for the period set at that moment, while the button hands the same work to
 * showTextOf. Both go through the static AnnouncementText, so the two ways give the same text for
 * the same orders.
 */
#include "statistics/sndGoosProclaim.h"

#include "platform/text/TextUtil.h"
#include "statistics/ShippingTexts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QStatusBar>

TForm_sndGoosProclaim::TForm_sndGoosProclaim(QWidget *parent)
    : ShippingTextWindow(QStringLiteral("发货公告"), parent)
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->addWidget(
        new QLabel(QStringLiteral("发货公告可以放在您的网店、论坛、网站等场合。"), StatusBar1));
    layout()->addWidget(StatusBar1);
}

// Uses the same four widths as the loop in AnnouncementText; a width changed in one place must
// change in the other.
QString TForm_sndGoosProclaim::FormatLine(const QString &sndTime, const QString &nickname,
                                          const QString &style, const QString &postId)
{
    return Text::gbkColumn(sndTime, 13) + Text::gbkColumn(nickname, 20) +
           Text::gbkColumn(style, 20) + Text::gbkColumn(postId, 14) + ShippingTextBreak;
}

QString TForm_sndGoosProclaim::AnnouncementText(const LedgerPeriod &period)
{
    const Db::RowSet orders = ReadShippedOrders(period);
    // The columns are looked up by name once, before the loop, rather than again for each order.
    const auto columnOf = [&orders](const char *name) {
        return orders.columnIndex(QString::fromLatin1(name));
    };
    const int time = columnOf("sndTime");
    const int nickname = columnOf("CustomerID");
    const int style = columnOf("sndStyle");
    const int postId = columnOf("PostID");
    const QString heading = u' ' + QStringLiteral("发货日期") + QString(9, u' ') +
                            QStringLiteral("用户名") + QString(12, u' ') +
                            QStringLiteral("发货方式") + QString(10, u' ') +
                            QStringLiteral("包裹号");
    // 67 is the sum of the column widths below, 13 + 20 + 20 + 14, without the line break.
    ShippingTextWriter text(heading, 67, orders.rowCount(), 67);
    for (int row = 0; row < orders.rowCount(); ++row) {
        text.column(orders, row, time, 13);
        text.column(orders, row, nickname, 20);
        text.column(orders, row, style, 20);
        text.column(orders, row, postId, 14);
        text.endLine();
    }
    return text.finish();
}

void TForm_sndGoosProclaim::FormShow()
{
    ShippingTextWindow::FormShow();
    // Today's shipments, made here and now: a day's text is quick, and a read in a thread of
    // its own would run an event loop while the window is still being shown.
    setMemoText(AnnouncementText(period()));
}

void TForm_sndGoosProclaim::BitBtn2Click()
{
    // The period is copied at the click, so the text keeps to those dates even if they are changed
    // before it is made. The lambda holds no pointer to the window.
    showTextOf([period = period()] { return AnnouncementText(period); });
}
