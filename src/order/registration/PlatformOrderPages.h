#pragma once

#include "order/registration/OrderTextValues.h"

#include <QString>

// Order text copied from the order pages of three platforms (淘宝, 拍拍, 易趣): recognising
// which page a text comes from and taking it apart by the page's fixed markers. Pure
// functions over the pasted text (lines ending CR LF, see ToCrLfLineEnds); a marker that is
// missing leaves "未知", an empty text or "1" in its field as each parser says.

// The manual order window and the cash sale recognise and read 淘宝 pages slightly
// differently (the recognition marker, the goods rows and the trade number).
enum class PlatformTextVariant { CashSale, ManualOrder };

inline const QString PlatformYiqu = QStringLiteral("易趣");
inline const QString PlatformPaipai = QStringLiteral("拍拍");
inline const QString PlatformTaobao = QStringLiteral("淘宝");

// "易趣", "拍拍", "淘宝" or empty: the first of these that matches: "卖家联系方式" with a line end
// after it; "交易操作" with "记录" after it; "淘宝" with "交易" after it (cash sale) or "旺旺"
// with "真实姓名" after it (manual order). Only the first occurrence of a start marker counts.
QString RecognisePlatformText(const QString &orderText, PlatformTextVariant variant);

// Fill `values` from a page of the platform (fields the page does not give are not touched).
void ParseTaobaoOrderText(const QString &orderText, PlatformTextVariant variant,
                          OrderTextValues &values);
void ParsePaipaiOrderText(const QString &orderText, OrderTextValues &values);
void ParseYiquOrderText(const QString &orderText, OrderTextValues &values);
