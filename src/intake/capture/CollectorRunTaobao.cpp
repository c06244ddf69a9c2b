// The collector's Taobao seller pages: sign-in, the sold list, and the detail pass that
// completes the orders the report import staged.

#include "intake/capture/CollectorRun.h"

#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "intake/capture/CaptureText.h"
#include "intake/capture/CollectorFiles.h"
#include "operations/Staging.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/http/EmbeddedBrowser.h"
#include "platform/http/HttpClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlRecord>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

namespace collectorruntaobao_detail {

// The detail page of a platform order on the seller site.
QString detailPageAddress(const QString &tradeNo)
{
    // The number is percent-encoded, so whatever characters it holds it stays one query value and
    // cannot add parameters of its own.
    return CollectorHosts::taobaoSellerHost() +
           QStringLiteral("/trade/detail/trade_item_detail.htm?biz_order_id=") +
           QString::fromLatin1(QUrl::toPercentEncoding(tradeNo)) + QStringLiteral("&his=false");
}

// Shorthand for the first match from the start of the text. Callers compare the result with 未知 and
// turn to another source when they get it.
QString cut(const QString &text, const QString &start, const QString &end)
{
    return ExtractBetweenMarkers(0, text, start, 0, end);
}

// Whether the account may be typed into the page at `address`: a page of the configured login
// host, over HTTPS (plain HTTP only on this machine, as the tests run).
bool isLoginPage(const QString &address)
{
    const QUrl page(address);
    const QUrl login(CollectorHosts::taobaoLoginHost());
    // An empty configured host is refused first, so it cannot equal a page without a host. A port
    // that is not written reads as -1, so an address with an explicit :443 does not match one that
    // leaves it out.
    if (!page.isValid() || login.host().isEmpty() ||
        page.host().compare(login.host(), Qt::CaseInsensitive) != 0 ||
        page.port(-1) != login.port(-1))
        return false;
    return page.scheme() == QLatin1String("https") ||
           (page.scheme() == QLatin1String("http") && QHostAddress(page.host()).isLoopback());
}

// The page script that fills the account into the login fields and submits the form; the
// values travel as one JSON array, never as script.
QString loginScript(const QString &user, const QString &password, const QString &formId)
{
    // Serialising escapes quotes and backslashes, so a user named a"b arrives as "a\"b" and cannot
    // end the literal early. The form id is lower-cased here because the script lower-cases each
    // id before comparing it with v[2].
    const QString values = QString::fromUtf8(
        QJsonDocument(QJsonArray{user, password, formId.toLower()}).toJson(QJsonDocument::Compact));
    return QStringLiteral(
               "(function(v){var i,e=document.getElementsByTagName('input');"
               "for(i=0;i<e.length;i++){var n=(e[i].name||'').toLowerCase();"
               "if(n==='tpl_username')e[i].value=v[0];"
               "else if(n==='tpl_password'||n==='passwordedit')e[i].value=v[1];}"
               "var f=document.forms;for(i=0;i<f.length;i++)"
               "if((f[i].id||'').toLowerCase()===v[2])f[i].submit();})(") +
           values + QStringLiteral(");");
}

// Whether the page text holds an input of that name (letter case ignored).
bool hasInput(const QString &page, const QString &name)
{
    // Both spellings are tried because an attribute may stand in the page with or without quotes.
    return page.contains(QStringLiteral("name=") + name, Qt::CaseInsensitive) ||
           page.contains(QStringLiteral("name=\"") + name + u'"', Qt::CaseInsensitive);
}

// The texts of one goods row of a detail page.
struct ItemRow
{
    QString title;
    QString quantity;
    QString price;
    QString status;
    QString discount;
};

// Settles the staged line of the order that the row names: only when exactly one line of the
// order has its title (without blanks), a refunded or cancelled line is dropped (and logged),
// any other gets its discount ratio and total. True when one line matched.
bool applyItem(CollectorRun &run, const QString &orderId, const QString &tradeNo,
               const ItemRow &item)
{
    // Longer status texts are reduced to two fixed words, which the exact comparison further down
    // relies on. A status with neither word passes through and counts as a normal line.
    QString status = item.status;
    if (status.contains(QStringLiteral("退款中")))
        status = QStringLiteral("退款中");
    else if (status.contains(QStringLiteral("取消")))
        status = QStringLiteral("已取消");
    int quantity = 1;
    double price = 0;
    MoneyFigure total;
    const double ratio = CollectorRun::TaobaoLineRatio(item.discount, item.quantity, item.price,
                                                       &quantity, &price, &total);
    // The staged TradeName is compared for equality, so quotes and spaces are removed first: "Blue
    // Cup" with its quotes becomes BlueCup.
    const QString bareTitle = QString(item.title).remove(u'"').remove(u' ');
    const Db::Rows lines = Db::select(
        MainConnStr,
        QStringLiteral("SELECT rowid FROM qv_OrderDetail WHERE OrderID = ? AND TradeName = ?"),
        {orderId, bareTitle});
    // Two lines with the same title cannot be told apart, so neither is touched. No match gives
    // the same result.
    if (lines.size() != 1)
        return false;
    const QVariant line = lines.first().value(0);
    if (status == QStringLiteral("退款中") || status == QStringLiteral("已取消")) {
        Db::exec(MainConnStr, QStringLiteral("DELETE FROM qv_OrderDetail WHERE rowid = ?"), {line});
        run.WriteDownloadLog(QStringLiteral("退款或取消记录被剔除：") + tradeNo + u'(' +
                                bareTitle + u')');
    } else if (!total.kept()) {
        // The line keeps what the report staged; the log says why.
        run.WriteDownloadLog(
            QStringLiteral("货品金额无法记下：") + tradeNo + u'(' + bareTitle +
            QStringLiteral(")，") +
            FigureRefusal(QStringLiteral("价格、数量和优惠"), QStringLiteral("金额"), total));
    } else {
        // The total is stored as its own figure, not recomputed from the ratio. Two pieces at 50
        // with 10 off give Dis 0.9 and TotalPrice 90.
        Db::exec(
            MainConnStr,
            QStringLiteral("UPDATE qv_OrderDetail SET Dis = ?, TotalPrice = ? WHERE rowid = ?"),
            {Db::ToCurrency(ratio), total.value(), line});
    }
    // True means the line was found, even if it was deleted or its total was refused, so a caller
    // does not log it as missing.
    return true;
}

} // namespace collectorruntaobao_detail

// Runs the step that TaskStep names. Sign-in leads from LoginAwaited to LoggedIn, and from there
// either to the sold list or straight to the report download. In the detail pass DetailPage and
// MemoPage take turns, each handler setting the step for the page it asks for, until no order is
// left and the step becomes Stopped.
void CollectorRun::DispatchPageStep()
{
    switch (TaskStep) {
    case LoginAwaited: {
        struct Layout
        {
            const char16_t *marker;
            const char16_t *formId;
            bool clickFirst;
        };
        // Each entry pairs a phrase that identifies one sign-in page with the form to submit there
        // and whether the standard login link has to be clicked first. The first phrase found
        // wins.
        static const Layout layouts[] = {{u"什么是安全登录", u"j_standardform", true},
                                         {u"随时随地购物", u"j_staticform", true},
                                         {u"子账户登录", u"j_secureform", false}};
        for (const Layout &layout : layouts) {
            if (PageText.contains(QString::fromUtf16(layout.marker))) {
                LoginWithForm(QString::fromUtf16(layout.formId), layout.clickFirst);
                TaskStep = LoggedIn;
                emit statusText(QStringLiteral("登陆淘宝网..."));
                return;
            }
        }
        // No known layout was found, so TaskStep stays LoginAwaited and the next dispatch looks
        // again.
        return;
    }
    case LoggedIn:
        ResumeDetailPass = false;
        // Orders still at DetailsWritten for this shop mean a detail pass has work left, so the
        // sold list is skipped. ResumeDetailPass is set before DownloadReportFiles is called.
        if (CountStagedAtStep3() > 0) {
            emit reportPanelShown(true);
            setBarValue(3, 0);
            emit reportText(QString());
            ResumeDetailPass = true;
            DownloadReportFiles();
        } else {
            OpenSoldList();
            emit statusText(QStringLiteral("获取订单列表..."));
        }
        return;
    case OrderList:
        DocumentDone = false;
        // The entry is picked before changePage(0) runs, so the page's own script already finds
        // the choice in place.
        SelectBuyerNickEntry();
        Timer3->start();
        RunPageScript(QStringLiteral("changePage(0)"));
        return;
    case DetailPage:
        ParseTaobaoDetailPage();
        return;
    case MemoPage:
        ParseMemoPage();
        return;
    case Stopped:
        if (CppWebBrowser1)
            CppWebBrowser1->navigate(QUrl(QStringLiteral("about:blank")));
        return;
    default:
        return;
    }
}

// Fills in and submits the account, then sets up the wait for the sold list. The form is filled
// only while the browser stands on the configured login host; otherwise the user is asked to type
// the account by hand.
void CollectorRun::LoginWithForm(const QString &formId, bool clickStandardLoginFirst)
{
    namespace d = collectorruntaobao_detail;
    if (clickStandardLoginFirst)
        ClickLinkByText(QStringLiteral("标准登陆"));
    const bool fieldsFound = d::hasInput(PageText, QStringLiteral("tpl_username")) &&
                             d::hasInput(PageText, QStringLiteral("tpl_password"));
    // The address is read after the link click and right before the account is handed over.
    // Without a browser the result is false and nothing is sent.
    const bool onLoginHost = CppWebBrowser1 && d::isLoginPage(CppWebBrowser1->currentAddress());
    if (onLoginHost)
        RunPageScript(d::loginScript(ShopUser, ShopPassword, formId));
    AwaitPage(QStringLiteral("已卖出的宝贝"), QStringLiteral("已卖出的宝贝"),
              QStringLiteral("已卖出的宝贝"), QStringLiteral("ssdafafasdfafdfd"),
              QStringLiteral("54654df"), 1200);
    WaitArmed = false;
    // The wait is already set up by now, so a sign-in done by hand can still bring the awaited
    // page. Fields missing from PageText cause the warning but do not hold back the script.
    if (!fieldsFound || !onLoginHost)
        emit warned(QStringLiteral("用户名或密码错，请手工输入！"));
}

// The step and the markers are set before the click, so the page it brings is judged as the order
// list and not by the markers of the sign-in.
void CollectorRun::OpenSoldList()
{
    TaskStep = OrderList;
    AwaitPage(QStringLiteral("批量备忘"), QStringLiteral("订单编号"), QStringLiteral("成交时间"),
              QStringLiteral("ssdafafasdfafdfd"), QStringLiteral("54654df"), 1200);
    ClickLinkByText(QStringLiteral("已卖出的宝贝"));
}

void CollectorRun::SelectBuyerNickEntry()
{
    // Index 6 is the seventh entry, as selectedIndex counts from zero. Setting it from a script
    // fires no change event on the page.
    RunPageScript(QStringLiteral(
        "(function(){var s=document.getElementsByTagName('select');"
        "for(var i=0;i<s.length;i++)if((s[i].name||'').toLowerCase()==='buyernick')"
        "s[i].selectedIndex=6;})();"));
}

// Returns the share of the gross amount left after discounts and hands back quantity, price and
// the reduced total. With quantity 2, price 50 and the text 优惠5元减10元, the amounts 5 and 10 come
// off a gross of 100, giving a ratio of 0.85 and a total of 85. When no discount can be worked out
// the ratio is 1 and the total stays gross.
double CollectorRun::TaobaoLineRatio(const QString &discount, const QString &quantityText,
                                     const QString &priceText, int *quantity, double *price,
                                     MoneyFigure *total)
{
    namespace d = collectorruntaobao_detail;
    // Both parts start as a readable zero, so a discount the text does not mention adds nothing
    // and does not fail the number check below.
    const QString zero = QStringLiteral("0");
    QString first = zero;
    QString second = zero;
    const bool none = discount == QStringLiteral("无优惠");
    // This has to be tested before 优惠, which it contains. Here only the amount after 减 counts.
    if (discount.contains(QStringLiteral("其它优惠"))) {
        if (discount.contains(u'减'))
            second = CutCellText(d::cut(discount, QStringLiteral("减"), QStringLiteral("元")));
    } else if (!none) {
        if (discount.contains(QStringLiteral("优惠")))
            first = CutCellText(d::cut(discount, QStringLiteral("优惠"), QStringLiteral("元")));
        if (discount.contains(u'减'))
            second = CutCellText(d::cut(discount, QStringLiteral("减"), QStringLiteral("元")));
    }
    bool ok = false;
    *quantity = quantityText.trimmed().toInt(&ok);
    // An unreadable quantity counts as one piece, while a readable 0 stays 0 and makes the gross
    // zero.
    if (!ok)
        *quantity = 1;
    *price = priceText.trimmed().toDouble(&ok);
    if (!ok)
        *price = 0;
    const MoneyFigure gross = MoneyFigure::of(*price).times(MoneyFigure::ofWhole(*quantity));
    // Set before the early returns, so each of them leaves the undiscounted amount in the total.
    // Callers may pass null when they need only the ratio.
    if (total)
        *total = gross;
    if (none)
        return 1;
    bool firstOk = false;
    bool secondOk = false;
    const double a = first.toDouble(&firstOk);
    const double b = second.toDouble(&secondOk);
    // An amount that is not a number voids the whole discount. The gross test also keeps the
    // division below from dividing by zero.
    if (!firstOk || !secondOk || gross.tenThousandths() <= 0)
        return 1;
    // Quantity × price × (1 − discounts ÷ (quantity × price)) is the line less its discounts.
    const MoneyFigure discounts = MoneyFigure::of(a) + MoneyFigure::of(b);
    if (total)
        *total = gross - discounts;
    return 1 - (a + b) / gross.value();
}

// Reads the detail page shown in the browser, whose markup has upper-case tags and unquoted
// attributes; FetchTaobaoDetailPages cuts the same data from lower-case, quoted markup. A change
// to the markers in one usually needs its counterpart in the other. It ends by asking for the memo
// page of the same order.
void CollectorRun::ParseTaobaoDetailPage()
{
    namespace d = collectorruntaobao_detail;
    const QString &page = PageText;
    const QString tradeNo = d::cut(page, QStringLiteral("order-num>"), QStringLiteral("</SPAN>"));
    const QString payId =
        CutCellText(d::cut(page, QStringLiteral("alilay-num>"), QStringLiteral("</SPAN>")));
    const QString email = d::cut(page, QStringLiteral("mailto:"), QStringLiteral("\""));
    const int items = CountOccurrences(page, QStringLiteral("class=order-item"));
    // The payment is stored once per goods row, with the same values each time, so a page without
    // goods rows stores none and goes on to the memo.
    for (int i = 0; i < items; ++i) {
        const QString row = ExtractBetweenMarkers(i, page, QStringLiteral("class=order-item"), 0,
                                                  QStringLiteral("</TR>"));
        const d::ItemRow item{
            d::cut(row, QStringLiteral("<SPAN class=name><A title="), QStringLiteral(" href=")),
            d::cut(row, QStringLiteral("class=num>"), QStringLiteral("</TD>")),
            d::cut(row, QStringLiteral("class=price>"), QStringLiteral("</TD>")),
            d::cut(row, QStringLiteral("class=status>"), QStringLiteral("</TD>")),
            d::cut(row, QStringLiteral("class=discount>"), QStringLiteral("</TD>"))};

        // One transaction per goods row, so the payment and the change to that line are committed
        // together.
        Db::Transaction tx(MainConnStr);
        const auto order = Db::selectFirst(
            MainConnStr, QStringLiteral("SELECT RecID, OrderID FROM qv_TradeLog WHERE TradeNO = ?"),
            {tradeNo});
        if (!order) {
            WriteDownloadLog(QStringLiteral("订单记录定位失败：") + tradeNo);
            tx.commit();
            continue;
        }
        // No status is named here: ParseMemoPage settles it later, and to do so it checks whether
        // the order is still at DetailsWritten.
        StoreStagedPayment(order->value(0).toLongLong(), payId, email);
        d::applyItem(*this, order->value(1).toString(), tradeNo, item);
        tx.commit();
    }
    ClickLinkByText(QStringLiteral("备忘"));
    AwaitPage(QStringLiteral("标记"), QStringLiteral("编辑备忘"), QStringLiteral("备忘信息"),
              QStringLiteral("885446565454151"), QStringLiteral("885446565454151"), 500);
    TaskStep = MemoPage;
}

// Does the whole detail pass in one loop over HTTP instead of walking the browser from page to
// page. No memo page is read on this path, so each order is set to Complete right here.
void CollectorRun::FetchTaobaoDetailPages()
{
    namespace d = collectorruntaobao_detail;
    TaskStep = DetailPage;
    // The list is read in full before the loop, so moving orders on to Complete does not disturb
    // the walk.
    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral("SELECT RecID, TradeNO, OrderID FROM qv_TradeLog WHERE GetStatus = ? "
                       "AND ShopName = ? ORDER BY RecID"),
        {GetStatusCode::DetailsWritten, captureTask().TaskShopName});
    const QString workFile = QDir(AppDir).filePath(QStringLiteral("temp.txt"));
    const QString quote = QStringLiteral("\"");
    Http::Client client;
    for (const QSqlRecord &row : rows) {
        QCoreApplication::processEvents();
        const QString staged = row.value(1).toString();
        emit reportText(countDetailPage(3, staged));
        const QUrl address(d::detailPageAddress(staged));
        Http::Request request;
        request.url = address;
        // The browser's cookies carry its signed-in session over to this separate client.
        const QByteArray cookies =
            CppWebBrowser1 ? CppWebBrowser1->cookieHeaderFor(address) : QByteArray();
        if (!cookies.isEmpty())
            request.headers.append({QByteArray("Cookie"), cookies});
        const Http::Response response = client.send(request);
        QFile file(workFile);
        // A failed download or write skips the order and leaves it at DetailsWritten, the status
        // this query selects, so a later pass picks it up again.
        if (response.failed() || !file.open(QIODevice::WriteOnly) ||
            file.write(response.body) != response.body.size())
            continue;
        file.close();
        // Read as plain text the way a text box holds it.
        QTextDocument received;
        // Setting plain text keeps the tags as ordinary characters for the markers to find, while
        // line ends come back as single newlines and non-breaking spaces as blanks.
        received.setPlainText(response.text());
        PageText = received.toPlainText();
        const QString &page = PageText;
        const QString tradeNo = d::cut(page, QStringLiteral("order-num") + quote + u'>',
                                       QStringLiteral("</span>"));
        QString payId = d::cut(page, QStringLiteral("alilay-num") + quote + u'>',
                               QStringLiteral("</span>"));
        // Tries again without the quote before the bracket, for a page that writes the class
        // unquoted.
        if (payId == QStringLiteral("未知"))
            payId = d::cut(page, QStringLiteral("alilay-num>"), QStringLiteral("</"));
        payId = CutCellText(payId);
        const QString email = d::cut(page, QStringLiteral("mailto:"), quote);
        // The closing quote is left off, so a class attribute that goes on after order-item still
        // counts as a goods row.
        const QString itemMarker = QStringLiteral("class=") + quote + QStringLiteral("order-item");
        const int items = CountOccurrences(page, itemMarker);

        // One transaction spans the whole order, so its lines, its payment and the Complete status
        // are committed together.
        Db::Transaction tx(MainConnStr);
        for (int i = 0; i < items; ++i) {
            const QString item =
                ExtractBetweenMarkers(i, page, itemMarker, 0, QStringLiteral("</tr>"));
            // Cuts one table cell by its class: for num it returns the text between class="num">
            // and the next </td>.
            const auto cell = [&](const char *name) {
                return d::cut(item, QStringLiteral("class=") + quote + QLatin1String(name) + quote +
                                        u'>',
                              QStringLiteral("</td>"));
            };
            const d::ItemRow values{d::cut(item, QStringLiteral("img alt="), QStringLiteral("src")),
                                    cell("num"), cell("price"), cell("status"), cell("discount")};
            if (!d::applyItem(*this, row.value(2).toString(), tradeNo, values))
                WriteDownloadLog(QStringLiteral("订单记录定位失败：") + tradeNo);
        }
        // The record comes from the staged row, not from the number on the page, which serves only
        // the log. Lines that found no match do not keep the order from becoming Complete.
        StoreStagedPayment(row.value(0).toLongLong(), payId, email, GetStatusCode::Complete);
        tx.commit();
        QFile::remove(workFile);
    }
    StopTask();
    // With this step set, a page that is dispatched later only sends the browser to a blank page.
    TaskStep = Stopped;
    RunPostableFilter();
}

// Stores the memo of the order just read, settles its status and opens the next order. While the
// browser is busy it returns with the step unchanged.
void CollectorRun::ParseMemoPage()
{
    namespace d = collectorruntaobao_detail;
    if (!WaitForIdleBrowser())
        return;
    // The outer cut ends at the closing tag and the inner one drops the opening tag: from <SPAN
    // class=x>123</SPAN> after the label, 123 remains. The memo below is cut the same way.
    QString tradeNo = d::cut(d::cut(PageText, QStringLiteral("订单编号："), QStringLiteral("SPAN>")),
                             QStringLiteral(">"), QStringLiteral("<"));
    // A page that does not show its number is taken to be the order opened last.
    if (tradeNo == QStringLiteral("未知"))
        tradeNo = CurrentTradeNo;
    const QString memo =
        d::cut(d::cut(PageText, QStringLiteral("<TEXTAREA"), QStringLiteral("TEXTAREA>")),
               QStringLiteral(">"), QStringLiteral("<"));
    const auto row = Db::selectFirst(
        MainConnStr, QStringLiteral("SELECT RecID, GetStatus FROM qv_TradeLog WHERE TradeNO = ?"),
        {tradeNo});
    if (!row) {
        WriteDownloadLog(QStringLiteral("备注记录定位失败：") + tradeNo);
        return;
    }
    // Only an order that holds its lines is complete; one opened before its report listed it
    // waits for the next report.
    const bool hasLines = row->value(1).toInt() == GetStatusCode::DetailsWritten;
    // Either status takes the order out of DetailsWritten. OpenNextSecondPassDetail picks the
    // first order at that status, so without the change it would open the same one again.
    StoreStagedMemo(row->value(0).toLongLong(),
                    ReplaceAllText(memo, QStringLiteral("[已读]"), QString()),
                    hasLines ? GetStatusCode::Complete : GetStatusCode::Listed);
    OpenNextSecondPassDetail();
}

void CollectorRun::OpenNextTaobaoDetail()
{
    // An empty number means there is no order to open, so no page is requested.
    CurrentTradeNo = TakeNextListedRow(true, &CollectorRun::StopTask);
    if (CurrentTradeNo.isEmpty())
        return;
    openTaobaoDetailPage(QStringLiteral("订单详情"), 2);
}

void CollectorRun::openTaobaoDetailPage(const QString &heading, int bar)
{
    // The order's own number is among the markers, which ties the wait to this order and not to
    // the detail page before it. The wait is set up before the browser is sent off.
    AwaitPage(CurrentTradeNo, QStringLiteral("成交时间"), heading,
              QStringLiteral("999978789999999999"), QStringLiteral("7777112777777777777"), 500);
    NavigateTo(collectorruntaobao_detail::detailPageAddress(CurrentTradeNo));
    const QString counted = countDetailPage(bar, CurrentTradeNo);
    if (bar == 2)
        emit statusText(counted);
    else
        emit reportText(counted);
    TaskStep = DetailPage;
}

// Uses the same status and shop filter as the two detail passes, so the count matches the orders
// they will walk.
int CollectorRun::CountStagedAtStep3()
{
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT COUNT(*) FROM qv_TradeLog "
                                     "WHERE GetStatus = ? AND ShopName = ?"),
                      {GetStatusCode::DetailsWritten, captureTask().TaskShopName})
        .toInt();
}

// Prepares the third bar and starts the pass in one of two ways: all pages over HTTP in one call,
// or one browser page at a time. With nothing staged, either way ends the task at once.
void CollectorRun::BeginDetailPass()
{
    const int count = CountStagedAtStep3();
    setBarMaximum(3, count);
    setBarValue(3, 0);
    emit reportText(QStringLiteral("0/") + QString::number(count));
    emit exportPagesShown(false);
    if (BaseSettings.bIE8)
        FetchTaobaoDetailPages();
    else
        OpenNextSecondPassDetail();
}

// Keeps no position of its own: it takes the lowest RecID still at DetailsWritten, and the walk
// advances because ParseMemoPage changes that status. When none is left it ends the task the way
// FetchTaobaoDetailPages does.
void CollectorRun::OpenNextSecondPassDetail()
{
    const auto next = Db::selectFirst(
        MainConnStr,
        QStringLiteral("SELECT TradeNO FROM qv_TradeLog WHERE GetStatus = ? AND ShopName = ? "
                       "ORDER BY RecID LIMIT 1"),
        {GetStatusCode::DetailsWritten, captureTask().TaskShopName});
    if (!next) {
        StopTask();
        TaskStep = Stopped;
        RunPostableFilter();
        return;
    }
    CurrentTradeNo = next->value(0).toString();
    openTaobaoDetailPage(QStringLiteral("订单信息"), 3);
}
