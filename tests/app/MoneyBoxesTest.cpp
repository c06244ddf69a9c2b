#include "MenuCommands.h"
#include "TextFit.h"
#include "accounts/CODCharge.h"
#include "accounts/PostageCharge.h"
#include "accounts/TradeReturnGoods.h"
#include "catalogue/ShopEdit.h"
#include "catalogue/ShowTradeList.h"
#include "companion/CompanionTradeDetail.h"
#include "companion/Reg.h"
#include "core/AppGlobals.h"
#include "customer/CustomerEdit.h"
#include "customer/CustomerMerge.h"
#include "customer/CustomerPredeposit.h"
#include "customer/CustomerTradeDetail.h"
#include "goods/EditGoodsPrice.h"
#include "goods/GoodsFit.h"
#include "intake/capture/Orderedit.h"
#include "order/registration/Addtradeinfo.h"
#include "order/registration/Profit.h"
#include "order/review/SuperSH.h"
#include "order/review/TradeMerge.h"
#include "order/review/TradeSplit.h"
#include "order/shipping/SndGoods.h"
#include "platform/db/Database.h"
#include "stock/StockIN_Bill.h"
#include "stock/Stock_detail.h"
#include "support/ShopWindows.h"
#include "ui/Openers.h"
#include "ui/SampleFit.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QRegularExpression>
#include <QSignalBlocker>

#include <gtest/gtest.h>

namespace moneyboxestest {

// What a box of money is known by: the caption beside it names an amount. A word of the first
// list marks money unless the caption also holds a word of the second (a date, a way of paying,
// a number of a bill, a count of orders or goods).
const QStringList MoneyWords = {
    QStringLiteral("额"),   QStringLiteral("合计"), QStringLiteral("应收"), QStringLiteral("应付"),
    QStringLiteral("邮资"), QStringLiteral("价"),   QStringLiteral("费"),   QStringLiteral("款"),
    QStringLiteral("成本"), QStringLiteral("利"),   QStringLiteral("实收"), QStringLiteral("实付"),
    QStringLiteral("提成"), QStringLiteral("结算"), QStringLiteral("收益")};
const QStringList NotMoneyWords = {
    QStringLiteral("数量"), QStringLiteral("积分"), QStringLiteral("执行价格"),
    QStringLiteral("日期"), QStringLiteral("时间"), QStringLiteral("方式"),
    QStringLiteral("帐户"), QStringLiteral("账户"), QStringLiteral("币种"),
    QStringLiteral("备注"), QStringLiteral("公式"), QStringLiteral("敏感"),
    QStringLiteral("单："), QStringLiteral("单号"), QStringLiteral("订单")};

bool NamesMoney(const QString &caption)
{
    const auto in = [&caption](const QString &word) { return caption.contains(word); };
    return std::any_of(MoneyWords.begin(), MoneyWords.end(), in) &&
           std::none_of(NotMoneyWords.begin(), NotMoneyWords.end(), in);
}

// The caption of `box`: the label it is the buddy of, else the nearest label left of it in its
// row.
QString CaptionOf(QWidget *window, QWidget *box)
{
    const QList<QLabel *> labels = window->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (label->buddy() == box)
            return label->text();
    }
    const QRect at(box->mapTo(window, QPoint(0, 0)), box->size());
    const QLabel *nearest = nullptr;
    for (const QLabel *label : labels) {
        const QRect rect(label->mapTo(window, QPoint(0, 0)), label->size());
        if (!label->isVisible() || qAbs(rect.center().y() - at.center().y()) > 8 ||
            rect.right() > at.left() + 2)
            continue;
        if (!nearest || rect.right() > nearest->mapTo(window, QPoint(0, 0)).x() + nearest->width())
            nearest = label;
    }
    return nearest ? nearest->text() : QString();
}

// The line edit that shows the text of a box: the box itself, or that of a combo or spin box.
QLineEdit *TextOf(QWidget *box)
{
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        return edit;
    if (auto *combo = qobject_cast<QComboBox *>(box))
        return combo->lineEdit();
    if (qobject_cast<QAbstractSpinBox *>(box))
        return box->findChild<QLineEdit *>();
    return nullptr;
}

QString Where(const QWidget *window, const QWidget *box, const QString &caption)
{
    return window->windowTitle() + u' ' + box->objectName() + u' ' + caption;
}

// The money boxes of `window` that do not show 9999999.99 whole at the window's size: every box
// fitted to a sample is shown that sample (with its handlers quiet), and a box captioned as money
// must be one of them. A label that shows an amount beside its caption is shown the same amount
// 9999999.99. The window then must still fit the screen.
QStringList MoneyBoxProblems(QWidget *window, int *checked)
{
    QStringList problems;
    QList<QPair<QLabel *, QString>> labels;
    for (QWidget *box : window->findChildren<QWidget *>()) {
        if (!box->isVisible() || box->window() != window->window())
            continue;
        if (auto *label = qobject_cast<QLabel *>(box)) {
            static const QRegularExpression amount(QStringLiteral("-?[0-9]+(\\.[0-9]+)?(?=元|$)"));
            const QString text = label->text();
            if (!label->buddy() && NamesMoney(text) && amount.match(text).hasMatch())
                labels.append({label, QString(text).replace(amount, MoneySample())});
            continue;
        }
        QLineEdit *edit = TextOf(box);
        if (!edit || edit != box && !qobject_cast<QComboBox *>(box) &&
                         !qobject_cast<QAbstractSpinBox *>(box))
            continue;
        if (qobject_cast<QComboBox *>(box->parentWidget()) ||
            qobject_cast<QAbstractSpinBox *>(box->parentWidget()))
            continue;
        const QString caption = CaptionOf(window, box);
        const QString sample = FittedSample(box);
        if (sample.isEmpty()) {
            if (NamesMoney(caption) && !qobject_cast<QDateTimeEdit *>(box))
                problems << Where(window, box, caption) +
                                QStringLiteral(" is not fitted to a figure (%1 px, %2)")
                                    .arg(box->width())
                                    .arg(LineEditShowsWhole(edit, MoneySample()) ? "whole" : "cut");
            continue;
        }
        if (box->font() != QApplication::font())
            problems << Where(window, box, caption) + QStringLiteral(" has a font of its own");
        {
            const QSignalBlocker quietBox(box);
            const QSignalBlocker quietEdit(edit);
            edit->setText(sample);
        }
        ++*checked;
        if (!LineEditShowsWhole(edit, sample))
            problems << Where(window, box, caption) + QStringLiteral(" shows %1 px of %2 in %3 px")
                                                          .arg(LineEditTextRoom(edit))
                                                          .arg(sample)
                                                          .arg(box->width());
    }
    for (const auto &[label, text] : labels)
        label->setText(text);
    testkit::settle();
    for (const auto &[label, text] : labels) {
        ++*checked;
        if (label->fontMetrics().horizontalAdvance(text) > label->contentsRect().width())
            problems << Where(window, label, text) + QStringLiteral(" is cut");
    }
    // The main window's work area, a dialog with its frame.
    const QWidget *top = window->window();
    const QSize size =
        qobject_cast<const QMainWindow *>(top) ? top->size() : top->frameGeometry().size();
    if (size.width() > 1366 || size.height() > 768)
        problems << window->windowTitle() +
                        QStringLiteral(" is %1×%2").arg(size.width()).arg(size.height());
    return problems;
}

QString FirstValue(const QString &sql, const QVariantList &values = {})
{
    return Db::scalar(MainConnStr, sql, values).toString();
}

class MoneyBoxesTest : public ::testing::Test
{
protected:
    // Shows `window` at its own size, looks at its money boxes and closes it.
    void look(QWidget *window)
    {
        opened << window->windowTitle();
        problems << MoneyBoxProblems(window, &checked);
    }
    // A window of type W over the main window, its inputs set by `fill`, shown at its own size.
    template <typename W> void lookAt(const std::function<void(W &)> &fill = {})
    {
        auto window = std::make_unique<W>(&shop.main());
        if (fill)
            fill(*window);
        window->show();
        testkit::settle();
        look(window.get());
    }

    void expectAllWhole(int leastWindows)
    {
        EXPECT_GE(opened.size(), leastWindows) << opened.join(u'\n').toStdString();
        EXPECT_TRUE(problems.isEmpty()) << problems.size() << " of " << checked << " money boxes:\n"
                                        << problems.join(u'\n').toStdString();
    }

    testkit::ShopWindows shop;
    QStringList opened;
    QStringList problems;
    int checked = 0;
};

} // namespace moneyboxestest

using moneyboxestest::FirstValue;
using moneyboxestest::MoneyBoxesTest;

// At the program's own font, 1366×768: the platform's general font, which neither program
// changes.
TEST_F(MoneyBoxesTest, WindowsOfTheMenusShowTheLargestAmountWhole)
{
    EXPECT_EQ(QApplication::font(), QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    for (const testkit::ShopWindows::Command &command : shop.commands()) {
        if (testkit::CommandsWithoutWindow().contains(command.name))
            continue;
        shop.openEach(command.name, [this](QWidget *window) {
            look(window);
            // A bundle and its component open from the bundle list.
            if (auto *bundles = qobject_cast<TForm_GoodsFit *>(window)) {
                shop.openEach([bundles] { bundles->SpeedButton2Click(); },
                              [this](QWidget *dialog) { look(dialog); });
                shop.openEach([bundles] { bundles->SpeedButton5Click(); },
                              [this](QWidget *dialog) { look(dialog); });
            }
        });
        shop.main().resize(1366, 768);
    }
    expectAllWhole(80);
}

// The windows other windows open on an order, a goods, a customer, a shop or a bill.
TEST_F(MoneyBoxesTest, WindowsOpenedFromOtherWindowsShowTheLargestAmountWhole)
{
    const QString tradeId = FirstValue(
        QStringLiteral("SELECT ID FROM zt_Trade WHERE TradeStatus = '交易完成' LIMIT 1"));
    const QString openId = FirstValue(
        QStringLiteral("SELECT ID FROM zt_Trade WHERE TradeStatus = '确认订单' LIMIT 1"));
    const QString tradeNo =
        FirstValue(QStringLiteral("SELECT TradeNO FROM zt_Trade WHERE ID = ?"), {tradeId});
    const QString goodsNo = FirstValue(QStringLiteral("SELECT GoodsNO FROM zt_Goods LIMIT 1"));
    const QString customerId =
        FirstValue(QStringLiteral("SELECT CustomerID FROM zt_Customer LIMIT 1"));
    ASSERT_FALSE(tradeId.isEmpty());
    ASSERT_FALSE(openId.isEmpty());
    const auto lookAtEach = [this](QWidget *window) { look(window); };

    shop.openEach(
        [&] {
            Openers::tradeDetail().open(
                &shop.main(),
                Openers::viewOnlyTrade(tradeId, Openers::DetailButton::State::Hidden));
        },
        lookAtEach);
    shop.openEach([&] { Openers::goodsEditor().open(&shop.main(), goodsNo); }, lookAtEach);
    Openers::TradeReceipt receipt;
    receipt.TradeID = openId;
    receipt.TradeNO =
        FirstValue(QStringLiteral("SELECT TradeNO FROM zt_Trade WHERE ID = ?"), {openId});
    receipt.CustomerID = customerId;
    receipt.Total = receipt.TradeValue = receipt.RcvValue = QStringLiteral("12345.67");
    shop.openEach([&] { Openers::tradeReceipt().open(&shop.main(), receipt); }, lookAtEach);
    shop.openEach([&] { Openers::tradeChargeAR().open(&shop.main(), tradeId); }, lookAtEach);
    Openers::TradeReturnMoney refund;
    refund.TradeID = tradeId;
    refund.TradeNO = tradeNo;
    shop.openEach([&] { Openers::tradeReturnMoney().open(&shop.main(), refund); }, lookAtEach);
    Openers::TradeReturnGoods returned;
    returned.TradeID = tradeId;
    returned.TradeNO = tradeNo;
    shop.openEach([&] { Openers::tradeReturnGoods().open(&shop.main(), returned); }, lookAtEach);

    lookAt<TForm_addinfo>([&](TForm_addinfo &w) { w.TradeID = openId; });
    lookAt<TForm_Profit>([&](TForm_Profit &w) { w.TradeID = tradeId; });
    lookAt<TForm_TradeSplit>([&](TForm_TradeSplit &w) { w.TradeID = openId; });
    lookAt<TForm_TradeMerge>();
    lookAt<TForm_SndGoods>([&](TForm_SndGoods &w) { w.TradeID = openId; });
    lookAt<TForm_EditGoodsPrice>();
    lookAt<TForm_customerEdit>([&](TForm_customerEdit &w) {
        w.EditCustomerID = customerId;
        w.EditRecID = FirstValue(
            QStringLiteral("SELECT RecID FROM zt_Customer WHERE CustomerID = ?"), {customerId});
    });
    lookAt<TForm_CustomerPredeposit>(
        [&](TForm_CustomerPredeposit &w) { w.CustomerID = customerId; });
    lookAt<TForm_CustomerTradeDetail>(
        [&](TForm_CustomerTradeDetail &w) { w.CustomerID = customerId; });
    lookAt<TForm_ShopEdit>([](TForm_ShopEdit &w) { w.EditMode = QStringLiteral("新增"); });
    lookAt<TForm_StockIN_Bill>([](TForm_StockIN_Bill &w) {
        w.StockInID = FirstValue(QStringLiteral("SELECT ID FROM zt_StockIN LIMIT 1"));
    });
    lookAt<TForm_stock_detail>([&](TForm_stock_detail &w) { w.GoodsNumber = goodsNo; });
    lookAt<TForm_OrderEdit>();
    lookAt<TForm_SuperSH>();
    lookAt<TForm_CustomerMerge>([&](TForm_CustomerMerge &w) {
        w.FirstCustomerID = customerId;
        w.SecondCustomerID = FirstValue(
            QStringLiteral("SELECT CustomerID FROM zt_Customer WHERE CustomerID <> ? LIMIT 1"),
            {customerId});
    });
    lookAt<TForm_RecMoney>();
    lookAt<TForm_PayMoney>();
    expectAllWhole(23);
}

// The companion's registration window and the order detail its trade list opens.
TEST_F(MoneyBoxesTest, CompanionWindowsShowTheLargestAmountWhole)
{
    const QString tradeId = FirstValue(
        QStringLiteral("SELECT ID FROM zt_Trade WHERE TradeStatus = '交易完成' LIMIT 1"));
    TForm_Reg reg;
    reg.show();
    testkit::settle();
    look(&reg);
    shop.openEach([&] { OpenCompanionTradeDetail(&shop.main(), tradeId); },
                  [this](QWidget *window) { look(window); });
    expectAllWhole(2);
}
