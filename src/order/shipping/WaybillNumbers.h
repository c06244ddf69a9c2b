#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Waybill numbers (货运单号, zt_Trade.PostID) entered after the waybills are printed: typed one
// by one, or the first typed and the rest continued as a series. A first number of 13
// characters with a capital "E" is an S10 postal item number (two service letters, an
// eight-digit serial, the check digit, two country letters) and continues with the S10 check
// digit; any other continues as a plain number counted up by one at its own length.

inline const QString InvalidWaybillNumberText = QStringLiteral("无效的货运单号");
inline const QString WaybillNumberNotNumericText = QStringLiteral("单号必须为数字！");

// The S10 number after `serial` (eight digits) with the service and country letters of
// `first` (13 characters); empty when the serial is not eight digits or is 99999999.
QString NextWaybillNumber(const QString &serial, const QString &first);

// A series of `count` numbers starting with `first`.
struct WaybillSeries
{
    QStringList numbers;
    QString error; // the message when the series cannot be made; numbers then stay empty
};
// Refused with InvalidWaybillNumberText: a first number of 7 characters or fewer, an S10 one
// whose serial is not eight digits, a series that would pass the serial 99999999 or the
// largest plain number of its length. A plain number with anything but digits:
// WaybillNumberNotNumericText.
WaybillSeries MakeWaybillSeries(const QString &first, int count);

// An order of the number window.
struct WaybillNumberOrder
{
    QString id;
    QString tradeNo;
    QString customerId;
    QString receiver; // SndTo
    QString postId;
};
std::optional<WaybillNumberOrder> ReadWaybillNumberOrder(const QString &tradeId);

// Whether the order has a shipping style of zt_SndStyle.
bool HasValidShippingStyle(const QString &tradeId);

// 确认: every order gets its number (an empty one too) while it is still in stage "收款发货";
// with the setting bSndSysAftP the platform's staging rows of the order are marked shipped
// with it. One transaction; `step` is called after each order.
struct WaybillNumberEntry
{
    QString id;
    QString number;
};
void SaveWaybillNumbers(const QList<WaybillNumberEntry> &entries,
                        const std::function<void()> &step = {});
