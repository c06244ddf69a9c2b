#pragma once

#include "order/registration/OrderTextValues.h"

#include <QString>

#include <optional>

class OrderGoodsGridModel;
class QPlainTextEdit;

// The analysis of order text pasted from the clipboard ("分析剪切板>>" of the manual order
// window, "分析订单>>" of the cash sale; both buttons stay hidden): the platform page is
// recognised or the text read by templates and labels, and the values are handed to the window
// in the form its fields take. Nothing is saved and no customer is looked up. The pasted text
// is outside input: it only ever becomes field values, never part of a statement.
//
// A window's SpeedButton2Click runs it in two calls:
//
//     const std::optional<PastedOrder> order =
//         AnalyseClipboardOrder(RichEdit1, PastedOrderWindow::CashSale);
//     if (!order)
//         return;
//     Edit3->setText(order->nickname);  // 客户网名
//     ...                               // the other fields of the window
//     WritePastedOrderLine(*StringGrid1->lines(), order);

// The two windows read pages, templates and values slightly differently.
enum class PastedOrderWindow { ManualOrder, CashSale };

inline const QString PastedOrderEmptyMessage = QStringLiteral("内容不能为空！");

// The values for the window's fields. Texts are trimmed (characters up to the blank removed
// from both ends) unless said otherwise.
struct PastedOrder
{
    // The analysed values as found (telephone, province, city and town already settled).
    OrderTextValues values;
    QString platform; // "淘宝", "拍拍", "易趣" or empty
    QString shop;     // for the shop box

    QString nickname; // 网名 / 客户网名
    QString name;     // 姓名 (receiver)
    QString tel;      // the telephone, with the mobile number after it when both were found
    QString email;
    QString qq;
    QString province; // the manual order window only
    QString city;
    QString town;
    QString address;
    QString zip;       // untrimmed
    QString remark;    // 客户备注 of the manual order window, untrimmed
    QString buyerName; // 备注 of the manual order window, untrimmed

    // The goods line.
    QString goodsNO;    // as found, else the goods named by the goods name
    QString goodsName;  // untrimmed in the manual order window
    QString goodsCount; // untrimmed in the manual order window
    QString goodsPrice; // without its commas in the manual order window

    bool operator==(const PastedOrder &) const = default;
};

// The hidden memo emptied and given the clipboard's text; that text with its lines ending in
// CR LF.
QString PasteOrderText(QPlainTextEdit *memo);

// The values of a pasted text (not empty; blanks only are analysed too). Reads the order text
// templates, the shops and the goods names; throws Db::SqlError on a database failure.
PastedOrder AnalysePastedOrder(const QString &orderText, PastedOrderWindow window);

// The clipboard pasted into the hidden memo and analysed; nothing, after PastedOrderEmptyMessage,
// when the clipboard holds no text.
std::optional<PastedOrder> AnalyseClipboardOrder(QPlainTextEdit *memo, PastedOrderWindow window);

// The shop for a platform text: ShopNameForPlatformType, and where that finds nothing among two
// or more shops, for "淘宝" and "拍拍" the first shop typed "淘宝网" or "拍拍网" (the shop
// editor's own values).
QString ShopForPastedPlatform(const QString &platform);

// The goods line into the grid. The manual order window: row 1 becomes current; 编号, 名称,
// 数量 and 单价 are written, 规格 and 单位 emptied, 折扣 "1", 库存 the available stock; 赠品,
// 组合装 and 备注 keep theirs; then the line's 金额, the totals and the weight are worked out.
// The cash sale: 编号, 名称, 数量 and 单价 of the current row, nothing recomputed.
void WritePastedOrderLine(OrderGoodsGridModel &lines, const PastedOrder &order);
