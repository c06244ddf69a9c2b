/*
 * Lists the orders one shop shipped in a period as fixed-width text, with a shop box put in front
 * of the inherited period filter. FormShow fills the box and leaves it blank, BitBtn2Click insists
 * on a shop and then hands ShopListText to the base window as a deferred call. The text functions
 * are static and work from their arguments alone, so they need no open window.
 */
#include "statistics/sta_StoreSnd.h"

#include "catalogue/ShopRecord.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "statistics/ShippingTexts.h"
#include "statistics/StatisticsChoices.h"
#include "ui/DropDownComboBox.h"

#include <QBoxLayout>
#include <QLabel>

TForm_sta_StoreSnd::TForm_sta_StoreSnd(QWidget *parent)
    : ShippingTextWindow(QStringLiteral("店铺发货统计"), parent)
{
    suiComboBox1 = new DropDownComboBox(QStringLiteral("suiComboBox1"), this);
    suiComboBox1->setMinimumWidth(140);
    // Positions 0 to 2 put the label, the box and the gap ahead of whatever the base window has
    // already placed in the row.
    filterRow()->insertWidget(0, new QLabel(QStringLiteral("店铺："), this));
    filterRow()->insertWidget(1, suiComboBox1);
    filterRow()->insertSpacing(2, 12);
    setTabOrder(suiComboBox1, DateTimePicker1);
}

QString TForm_sta_StoreSnd::FormatLine(const QString &sndTime, const QString &name,
                                       const QString &nickname, const QString &style,
                                       const QString &postId, const QString &postage,
                                       const QString &received)
{
    // The widths add up to 13 + 20 + 20 + 14 + 10 + 10 = 87 bytes before the break. They count GBK
    // bytes, where a Chinese character takes two: 张三(abc) uses 4 + 1 + 3 + 1 = 9 of its 20.
    // ShopListText repeats these widths, so change both together.
    return Text::gbkColumn(sndTime, 13) + Text::gbkColumn(name + u'(' + nickname + u')', 20) +
           Text::gbkColumn(style, 20) + Text::gbkColumn(postId, 14) + Text::gbkColumn(postage, 10) +
           Text::gbkColumn(received, 10) + ShippingTextBreak;
}

QString TForm_sta_StoreSnd::ShopListText(const QString &shop, const LedgerPeriod &period)
{
    const Db::RowSet orders = ReadShippedOrders(period, shop);
    const auto columnOf = [&orders](const char *name) {
        return orders.columnIndex(QString::fromLatin1(name));
    };
    // Column positions are looked up once here, not again for each row.
    const int time = columnOf("sndTime");
    const int name = columnOf("CustomerName");
    const int nickname = columnOf("CustomerID");
    const int style = columnOf("sndStyle");
    const int postId = columnOf("PostID");
    const int postage = columnOf("PostFee2");
    const int received = columnOf("RcvValue");
    const QString heading = u' ' + QStringLiteral("发货日期") + QString(10, u' ') +
                            QStringLiteral("姓名(用户名)") + QString(7, u' ') +
                            QStringLiteral("发货方式") + QString(10, u' ') +
                            QStringLiteral("包裹号") + QString(5, u' ') +
                            QStringLiteral("实际邮资") + u' ' + QStringLiteral("实收金额");
    ShippingTextWriter text(heading, 87, orders.rowCount(), 87);
    for (int row = 0; row < orders.rowCount(); ++row) {
        text.column(orders, row, time, 13);
        // Name, bracket, nickname and bracket are appended piece by piece and closed as a single
        // column of 20, matching the joined field in FormatLine.
        text.appendField(orders, row, name);
        text.append(u"(");
        text.appendField(orders, row, nickname);
        text.append(u")");
        text.endColumn(20);
        text.column(orders, row, style, 20);
        text.column(orders, row, postId, 14);
        text.column(orders, row, postage, 10);
        text.column(orders, row, received, 10);
        text.endLine();
    }
    return text.finish();
}

void TForm_sta_StoreSnd::FormShow()
{
    suiComboBox1->replaceItems(ReadShopNames());
    // Cleared after the filling, so the window starts without a shop and BitBtn2Click refuses
    // until one is entered.
    suiComboBox1->setEditText(QString());
    ShippingTextWindow::FormShow();
}

void TForm_sta_StoreSnd::BitBtn2Click()
{
    const QString shop = suiComboBox1->currentText();
    if (shop.isEmpty()) {
        dialogs().message(QStringLiteral("请选择店铺！"));
        suiComboBox1->setFocus();
        return;
    }
    // Shop and period are copied into the closure, so the read depends on neither widget once it
    // has been handed over.
    showTextOf([shop, period = period()] { return ShopListText(shop, period); });
}
