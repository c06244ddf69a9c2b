#include "core/AppGlobals.h"
#include "operations/OrderRow.h"
#include "order/registration/Addtradeinfo.h"
#include "order/registration/OrderGoodsGrid.h"
#include "order/registration/OrderPickBox.h"
#include "order/registration/Quilldesk.h"
#include "order/registration/Sell.h"
#include "platform/db/Database.h"
#include "support/HostileAmounts.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace hostileamountstest {

using Answer = UserDialogs::Answer;
using Grid = OrderGoodsGridModel;

// What a save may have written anywhere: orders, lines, logs, numbers, stock bills, postage
// suggestions, the customers' totals and the goods' stock and reservations.
QString written()
{
    return Db::scalar(
               MainConnStr,
               "SELECT (SELECT count(*) FROM zt_Trade) || '|' || (SELECT count(*) FROM "
               "zt_TradeGoods)"
               " || '|' || (SELECT count(*) FROM zt_TradeLog) || '|' || (SELECT count(*) FROM "
               "zt_NO)"
               " || '|' || (SELECT count(*) FROM zt_StockOut) || '|' || (SELECT count(*) FROM "
               "zt_cache)"
               " || '|' || (SELECT group_concat(customerID || '=' || ifnull(amount, '') || '/' ||"
               " ifnull(amount_include_ship, '') || '/' || ifnull(times, ''), ',') FROM "
               "zt_Customer)"
               " || '|' || (SELECT group_concat(GoodsNO || '=' || ifnull(Stock, '') || '/' ||"
               " ifnull(OrderCount, ''), ',') FROM zt_Goods)"
               " || '|' || (SELECT group_concat(ifnull(PostFee, '') || '/' || ifnull(Total, '') ||"
               " '/' || ifnull(TradeValue, ''), ',') FROM zt_Trade)")
        .toString();
}

// The newest order.
QSqlRecord newestOrder()
{
    return *Db::selectFirst(MainConnStr, "SELECT * FROM zt_Trade ORDER BY RecID DESC LIMIT 1");
}

QSqlRecord firstLineOf(const QSqlRecord &order)
{
    return *Db::selectFirst(MainConnStr,
                            "SELECT * FROM zt_TradeGoods WHERE TradeID = ? ORDER BY RecID LIMIT 1",
                            {order.value("ID")});
}

double customerAmount(const char *column)
{
    return rows::valueOf("zt_Customer", "customerID", "buyer", column).toDouble();
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

class HostileAmountsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BaseSettings = TBaseSettings();
        // A goods sold for nothing at no cost, so that the amount typed is all the order holds.
        rows::goods("G0").name("赠品").stock(1000).add();
        rows::goods("G1").name("茶杯").retailPrice(10).stock(1000).add();
        rows::customer("buyer").name("张三").add();
    }

    template <typename Window> std::unique_ptr<Window> open()
    {
        auto window = std::make_unique<Window>();
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    // Pastes `text` into the cell (row 1, `column`) of a goods grid.
    static void pasteIntoCell(OrderGoodsGrid *grid, int column, const QString &text)
    {
        grid->selectCell(1, column);
        hostile::paste(grid->InplaceEditor, text);
    }

    // The dialogs' record of a refusal: the box's message last, nothing written, the text kept.
    void expectRefused(const QString &before, const QString &message)
    {
        EXPECT_EQ(folder.dialogs().lastText(), message);
        EXPECT_EQ(written(), before);
    }

    TestProgramFolder folder;
};

// What a box says of a number no amount holds: its name and the range.
QString beyond(const QString &box)
{
    return box + "超出了可记的范围（-922337203685477到922337203685477）！";
}

// 订单登记: each amount is refused in the box it was pasted into, naming the box and saying what
// is wrong with the number, or stored as typed. The grid's price box refuses the largest amounts
// for their length: a price there has at most nine characters.
TEST_F(HostileAmountsTest, OrderRegistrationRefusesInTheBoxTypedIntoOrStoresAsTyped)
{
    auto window = open<TForm_Quilldesk>();
    OrderGoodsGrid *grid = window->StringGrid1;
    // A cleared window with one line of `goods`, for the customer "buyer".
    const auto fill = [&](const QString &goods) {
        window->suiButton2->click();
        grid->selectCell(1, Grid::GoodsNOColumn);
        QTest::keyClicks(grid->InplaceEditor, goods);
        QTest::keyClick(grid->InplaceEditor, Qt::Key_Return);
        window->Edit6->setText("buyer");
        window->Edit7->setText("张三");
    };
    const auto save = [&] {
        folder.dialogs().clear();
        const QString before = written();
        window->BitBtn1->click();
        return before;
    };

    struct Box
    {
        const char *name;
        QString goods;
        std::function<void(const QString &)> put;
        std::function<QString()> shown;
        QString message; // how the refusals name the box
        QWidget *focus;
        // The columns that store the amount typed, of the order and of its line; none: the box
        // refuses the largest amount too.
        QStringList orderColumns;
        QStringList lineColumns;
    };
    const auto cell = [&](int column) { return [=] { return grid->lines()->cell(1, column); }; };
    const QList<Box> boxes{
        {"应收邮资",
         "G0",
         [&](const QString &text) { hostile::paste(window->Edit18, text); },
         [&] { return window->Edit18->currentText(); },
         "应收邮资",
         window->Edit18,
         {"PostFee", "TradeValue"},
         {}},
        {"合计应收",
         "G1",
         [&](const QString &text) { window->suiEdit2->setText(text); },
         [&] { return window->suiEdit2->text(); },
         "合计应收",
         window->suiEdit2,
         {},
         {}},
        {"单价",
         "G1",
         [&](const QString &text) { pasteIntoCell(grid, Grid::PriceColumn, text); },
         cell(Grid::PriceColumn),
         "第【1】行货品的单价",
         nullptr,
         {},
         {}},
        {"金额",
         "G1",
         [&](const QString &text) { pasteIntoCell(grid, Grid::TotalColumn, text); },
         cell(Grid::TotalColumn),
         "第【1】行货品的金额",
         nullptr,
         {"Total", "TradeValue"},
         {"Total"}},
    };
    for (const Box &box : boxes) {
        for (const QString &text : hostile::refusedAmounts()) {
            SCOPED_TRACE(std::string(box.name) + " " + text.toStdString());
            fill(box.goods);
            box.put(text);
            if (QString::fromUtf8(box.name) == "金额" &&
                grid->lines()->cell(1, Grid::TotalColumn) != text) {
                // Not finite: the grid takes it back as it is typed, as it always did.
                EXPECT_EQ(folder.dialogs().lastText(), beyond("该项目"));
                EXPECT_EQ(grid->lines()->cell(1, Grid::TotalColumn), "0");
                continue;
            }
            expectRefused(save(), beyond(box.message));
            if (box.focus)
                EXPECT_EQ(focused(), box.focus);
            EXPECT_EQ(box.shown(), text);
        }
        for (const QString &text : hostile::largestAmounts()) {
            SCOPED_TRACE(std::string(box.name) + " " + text.toStdString());
            fill(box.goods);
            box.put(text);
            if (QString::fromUtf8(box.name) == "合计应收") {
                // Read only and never stored: the order stores its lines and postage.
                save();
                EXPECT_EQ(folder.dialogs().texts(), QStringList{"登记完成！"});
                EXPECT_EQ(newestOrder().value("TradeValue").toDouble(), 10);
                continue;
            }
            if (box.orderColumns.isEmpty()) {
                expectRefused(save(), box.message + "不能超过9个字符！");
                continue;
            }
            save();
            EXPECT_EQ(folder.dialogs().texts(), QStringList{"登记完成！"});
            const QSqlRecord order = newestOrder();
            for (const QString &column : box.orderColumns)
                EXPECT_EQ(order.value(column).toDouble(), text.toDouble()) << column.toStdString();
            for (const QString &column : box.lineColumns)
                EXPECT_EQ(firstLineOf(order).value(column).toDouble(), text.toDouble())
                    << column.toStdString();
        }
    }
}

// Types `text` over the whole text of a box, as the seller does; an empty text deletes it.
void typeOver(QWidget *box, const QString &text)
{
    if (!text.isEmpty()) {
        hostile::paste(box, text);
        return;
    }
    QLineEdit *edit = qobject_cast<QLineEdit *>(box);
    if (auto *combo = qobject_cast<QComboBox *>(box))
        edit = combo->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
}

// A line whose amount (数量 × 单价) no amount holds, and a price the grid takes with more than
// nine characters, are refused at 登记 saying what is wrong with them, nothing written.
TEST_F(HostileAmountsTest, OrderRegistrationSaysWhatIsWrongWithALine)
{
    auto window = open<TForm_Quilldesk>();
    OrderGoodsGrid *grid = window->StringGrid1;
    const struct
    {
        const char *count;
        const char *price;
        QString message;
    } cases[] = {
        {"999999999", "999999999",
         "第【1】行货品的金额超出了可记的范围（-922337203685477到922337203685477）！"},
        {"1", "12345678.90", "第【1】行货品的单价不能超过9个字符！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.price);
        window->suiButton2->click();
        grid->selectCell(1, Grid::GoodsNOColumn);
        QTest::keyClicks(grid->InplaceEditor, "G1");
        QTest::keyClick(grid->InplaceEditor, Qt::Key_Return);
        window->Edit6->setText("buyer");
        window->Edit7->setText("张三");
        pasteIntoCell(grid, Grid::CountColumn, c.count);
        pasteIntoCell(grid, Grid::PriceColumn, c.price);
        folder.dialogs().clear();
        const QString before = written();
        window->BitBtn1->click();
        EXPECT_EQ(folder.dialogs().texts(), QStringList{c.message});
        EXPECT_EQ(written(), before);
        EXPECT_EQ(grid->lines()->cell(1, Grid::PriceColumn), c.price);
    }
}

// The totals follow the postage as it is typed: a number no amount holds leaves no total, never
// one in exponent form, and emptying the box or typing "n" after it never leaves an earlier
// figure behind. The sum is exact in plain decimals, beyond fifteen digits too.
TEST_F(HostileAmountsTest, ReceivableFollowsThePostageAndNeverShowsAnExponentOrAnEarlierFigure)
{
    rows::goods("G3").name("茶壶").retailPrice(10.01).stock(1000).add();
    rows::order("T2")
        .customer("buyer")
        .total(10.01)
        .postage(0)
        .tradeValue(10.01)
        .line(rows::line("G3", 1).recNo(1).price(10.01).total(10.01))
        .add();
    auto registration = open<TForm_Quilldesk>();
    registration->StringGrid1->selectCell(1, Grid::GoodsNOColumn);
    QTest::keyClicks(registration->StringGrid1->InplaceEditor, "G3");
    QTest::keyClick(registration->StringGrid1->InplaceEditor, Qt::Key_Return);
    auto amendment = std::make_unique<TForm_addinfo>();
    amendment->TradeID = "T2";
    amendment->show();

    const struct
    {
        const char *window;
        QWidget *postage;
        QLineEdit *receivable;
    } windows[] = {
        {"订单登记", registration->Edit18, registration->suiEdit2},
        {"修改订单", amendment->suiEdit14, amendment->suiEdit15},
    };
    const QStringList hostileTexts{"1e308", "-1e308", "1.7976931348623157e308",
                                   "1e20",  "NaN",    "inf"};
    for (const auto &w : windows) {
        const auto after = [&](const QStringList &typed) {
            for (const QString &text : typed)
                typeOver(w.postage, text);
            return w.receivable->text();
        };
        for (const QString &text : hostileTexts) {
            SCOPED_TRACE(std::string(w.window) + " " + text.toStdString());
            EXPECT_EQ(after({"5"}), "15.01");
            EXPECT_EQ(after({text}), "");
            EXPECT_EQ(after({text, ""}), "10.01");
            EXPECT_EQ(after({text, "n"}), "");
            EXPECT_EQ(after({"5", "-"}), "");
        }
        SCOPED_TRACE(w.window);
        EXPECT_EQ(after({"99999999999999"}), "100000000000009.01");
        EXPECT_EQ(after({"922337203685467"}), "922337203685477.01");
    }
}

// An order of amounts above fifteen digits opens in 修改订单 with each amount whole, and saving
// a change of another field stores them as they were.
TEST_F(HostileAmountsTest, OrderAmendmentShowsTheLargestAmountsWholeAndKeepsThem)
{
    rows::goods("G3").name("茶壶").stock(1000).add();
    rows::order("T2")
        .customer("buyer")
        .total(99999999999999.25)
        .postage(0.5)
        .tradeValue(99999999999999.75)
        .line(rows::line("G3", 1).recNo(1).price(99999999999999.25).total(99999999999999.25))
        .add();
    TForm_addinfo dialog;
    dialog.TradeID = "T2";
    dialog.show();
    EXPECT_EQ(dialog.suiEdit13->text(), "99999999999999.25");
    EXPECT_EQ(dialog.suiEdit15->text(), "99999999999999.75");
    EXPECT_EQ(dialog.StringGrid1->lines()->cell(1, Grid::PriceColumn), "99999999999999.25");

    dialog.suiEdit5->setText("王五");
    folder.dialogs().clear();
    dialog.BitBtn1->click();
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    EXPECT_EQ(dialog.Saved, 1);
    const QSqlRecord order = rows::record("zt_Trade", "ID", "T2");
    for (const auto &[column, stored] :
         {std::pair{"Total", "99999999999999.25"}, std::pair{"PostFee", "0.50"},
          std::pair{"TradeValue", "99999999999999.75"}})
        EXPECT_EQ(QString::number(order.value(column).toDouble(), 'f', 2), stored) << column;
}

// 现款销售: the amount due and the amount received follow the lines: a price no amount holds
// leaves no total, and a price that is no number afterwards takes the line's amount to 0.
TEST_F(HostileAmountsTest, CashSaleTotalsFollowTheLinesAndNeverShowAnExponent)
{
    auto window = open<TForm_sell>();
    OrderGoodsGrid *grid = window->StringGrid1;
    grid->selectCell(1, Grid::GoodsNOColumn);
    QTest::keyClicks(grid->InplaceEditor, "G1");
    ASSERT_EQ(window->Edit15->text(), "10");
    for (const QString &text : {"1e308", "-1e308", "1.7976931348623157e308", "1e20"}) {
        SCOPED_TRACE(text.toStdString());
        pasteIntoCell(grid, Grid::PriceColumn, text);
        EXPECT_FALSE(grid->lines()->cell(1, Grid::TotalColumn).contains('e'));
        EXPECT_EQ(window->Edit15->text(), "");
        EXPECT_EQ(window->Edit14->text(), "");
        pasteIntoCell(grid, Grid::PriceColumn, "n");
        EXPECT_EQ(window->Edit15->text(), "0");
        pasteIntoCell(grid, Grid::PriceColumn, "12.5");
        EXPECT_EQ(window->Edit15->text(), "12.5");
        EXPECT_EQ(window->Edit14->text(), "12.5");
    }
    // 999999999 × 999999999 in plain decimals, every digit of it.
    pasteIntoCell(grid, Grid::CountColumn, "999999999");
    pasteIntoCell(grid, Grid::PriceColumn, "999999999");
    EXPECT_EQ(grid->lines()->cell(1, Grid::TotalColumn), "999999998000000001");
    EXPECT_EQ(window->Edit15->text(), "");
}

// 现款销售: the amount due, the amount received, the other cost and the line's price and amount.
TEST_F(HostileAmountsTest, CashSaleRefusesInTheBoxTypedIntoOrStoresAsTyped)
{
    auto window = open<TForm_sell>();
    OrderGoodsGrid *grid = window->StringGrid1;
    // A cleared sale of one G0 to "buyer", paid in cash: 0 due, 0 received.
    const auto fill = [&] {
        window->BitBtn5->click();
        grid->selectCell(1, Grid::GoodsNOColumn);
        QTest::keyClicks(grid->InplaceEditor, "G0");
        window->Edit3->setText("buyer");
        window->Edit8->setText("张三");
        window->suiComboBox6->setText("现金收款");
        window->suiEdit4->setText("");
    };
    // `mismatch`: the amount received differs from the amount due, which the seller confirms.
    const auto save = [&](bool mismatch = false) {
        folder.dialogs().clear();
        if (mismatch)
            folder.dialogs().answer(Answer::Ok);
        const QString before = written();
        window->BitBtn1->click();
        return before;
    };

    struct Box
    {
        const char *name;
        std::function<void(const QString &)> put;
        QString message; // how the refusals name the box
        QWidget *focus;
        QStringList orderColumns; // storing the amount typed
        QStringList lineColumns;
        bool asksMismatch = false; // the amount received then differs from the amount due
    };
    const QList<Box> boxes{
        {"合计应收",
         [&](const QString &text) {
             window->Edit15->setText(text);
             window->Edit14->setText(text);
         },
         "合计应收",
         window->Edit15,
         {"Total", "TradeValue", "RcvValue"},
         {}},
        {"实际结算",
         [&](const QString &text) { hostile::paste(window->Edit14, text); },
         "实际结算",
         window->Edit14,
         {"RcvValue", "CashMoney", "Profit"},
         {},
         true},
        {"其它费用",
         [&](const QString &text) { hostile::paste(window->suiEdit4, text); },
         "其它费用",
         window->suiEdit4,
         {"otherFee"},
         {}},
        {"单价",
         [&](const QString &text) { pasteIntoCell(grid, Grid::PriceColumn, text); },
         "第【1】行货品的单价",
         nullptr,
         {"Total", "RcvValue"},
         {"Price", "Total"}},
        {"金额",
         [&](const QString &text) {
             // Without a price the amount stays as typed rather than the product.
             grid->lines()->setCell(1, Grid::PriceColumn, "");
             pasteIntoCell(grid, Grid::TotalColumn, text);
         },
         "第【1】行货品的金额",
         nullptr,
         {"Total", "RcvValue"},
         {"Total"}},
    };
    for (const Box &box : boxes) {
        for (const QString &text : hostile::refusedAmounts()) {
            SCOPED_TRACE(std::string(box.name) + " " + text.toStdString());
            fill();
            box.put(text);
            expectRefused(save(), beyond(box.message));
            EXPECT_EQ(customerAmount("amount"), 0);
            if (box.focus) {
                EXPECT_EQ(focused(), box.focus);
                EXPECT_EQ(box.focus->property("text").toString(), text);
            }
        }
        for (const QString &text : hostile::largestAmounts()) {
            SCOPED_TRACE(std::string(box.name) + " " + text.toStdString());
            fill();
            box.put(text);
            const double amountBefore = customerAmount("amount_include_ship");
            save(box.asksMismatch);
            EXPECT_EQ(folder.dialogs().lastText(), "售出成功！");
            const QSqlRecord order = newestOrder();
            const double typed = text.toDouble();
            for (const QString &column : box.orderColumns)
                EXPECT_EQ(order.value(column).toDouble(), typed) << column.toStdString();
            for (const QString &column : box.lineColumns)
                EXPECT_EQ(firstLineOf(order).value(column).toDouble(), typed)
                    << column.toStdString();
            if (QString::fromUtf8(box.name) == "其它费用")
                EXPECT_EQ(order.value("Profit").toDouble(), -typed);
            EXPECT_EQ(customerAmount("amount_include_ship") - amountBefore,
                      order.value("RcvValue").toDouble());
        }
    }
}

// 修改订单: the postage, both totals and the line's price and amount of an order of one line
// sold for nothing.
TEST_F(HostileAmountsTest, OrderAmendmentRefusesInTheBoxTypedIntoOrStoresAsTyped)
{
    std::unique_ptr<TForm_addinfo> dialog;
    // The order as it stood before any case, in a dialog of its own.
    const auto reopen = [&] {
        dialog.reset();
        DeleteOrderWithLines("T2");
        rows::order("T2")
            .customer("buyer")
            .total(0)
            .postage(0)
            .tradeValue(0)
            .line(rows::line("G0", 1).recNo(1).price(0).total(0))
            .add();
        dialog = std::make_unique<TForm_addinfo>();
        dialog->TradeID = "T2";
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    };
    const auto save = [&] {
        folder.dialogs().clear();
        const QString before = written();
        dialog->BitBtn1->click();
        return before;
    };

    struct Box
    {
        const char *name;
        std::function<void(const QString &)> put;
        QString message;                // how the refusals name the box
        std::function<QString()> shown; // the text the box keeps
        QStringList orderColumns;
        QStringList lineColumns;
    };
    const auto cell = [&](int column) {
        return [&, column] { return dialog->StringGrid1->lines()->cell(1, column); };
    };
    const QList<Box> boxes{
        {"应收邮资",
         [&](const QString &text) { hostile::paste(dialog->suiEdit14, text); },
         "应收邮资",
         [&] { return dialog->suiEdit14->text(); },
         {"PostFee", "TradeValue"},
         {}},
        {"应收合计",
         [&](const QString &text) { dialog->suiEdit15->setText(text); },
         "应收合计",
         [&] { return dialog->suiEdit15->text(); },
         {"TradeValue"},
         {}},
        {"货款合计",
         [&](const QString &text) { dialog->suiEdit13->setText(text); },
         "货款合计",
         [&] { return dialog->suiEdit13->text(); },
         {"Total"},
         {}},
        {"单价",
         [&](const QString &text) { pasteIntoCell(dialog->StringGrid1, Grid::PriceColumn, text); },
         "第【1】行货品的单价",
         cell(Grid::PriceColumn),
         {},
         {}},
        {"金额",
         [&](const QString &text) { pasteIntoCell(dialog->StringGrid1, Grid::TotalColumn, text); },
         "第【1】行货品的金额",
         cell(Grid::TotalColumn),
         {"Total", "TradeValue"},
         {"Total"}},
    };
    for (const Box &box : boxes) {
        reopen();
        for (const QString &text : hostile::refusedAmounts()) {
            SCOPED_TRACE(std::string(box.name) + " " + text.toStdString());
            box.put(text);
            expectRefused(save(), beyond(box.message));
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->Saved, 0);
            EXPECT_EQ(box.shown(), text);
        }
        for (const QString &text : hostile::largestAmounts()) {
            SCOPED_TRACE(std::string(box.name) + " " + text.toStdString());
            reopen();
            box.put(text);
            if (box.orderColumns.isEmpty()) {
                expectRefused(save(), box.message + "不能超过9个字符！");
                continue;
            }
            save();
            EXPECT_EQ(dialog->Saved, 1);
            const QSqlRecord order = rows::record("zt_Trade", "ID", "T2");
            for (const QString &column : box.orderColumns)
                EXPECT_EQ(order.value(column).toDouble(), text.toDouble()) << column.toStdString();
            for (const QString &column : box.lineColumns)
                EXPECT_EQ(firstLineOf(order).value(column).toDouble(), text.toDouble())
                    << column.toStdString();
        }
    }
}

} // namespace hostileamountstest
