#pragma once

#include "intake/staging/StagedOrderSubmission.h"

#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QProgressBar;

// The two other places that submit staged orders through the one engine: the download staging
// window's 递交 and the download window's automatic submission after a Paipai run.

// One row of the download staging window's order list to submit: its staging key and the
// platform status the row shows (当前状态). The submission sets Submitted when the staged order
// became an order; the row then leaves the list.
struct StagedRowSubmission
{
    QString OrderID;
    QString TradeStatus;
    bool Submitted = false;
    // For the window to show once the order is written: why its notices could not be queued
    // (as an error), then what the SMS could not fill.
    QString noticeFailure;
    QStringList notices;
};

// The staging window's policy: customers added by "下载" without QQ, the ship style by
// MapPlatformShipStyle. Its notices are queued by PostOrderSubmitListRow.
StagedSubmitPolicy StagingWindowSubmitPolicy();

// 递交 of the download staging window for one list row: the row's staged order submitted as
// finished when its platform status is final; `row.Submitted` tells the window to drop the row.
// Once the order is written the notices of "登记订单" (mail and SMS) are queued; what the SMS
// could not fill, or a failing queue, is left in `row` for the window, and the order stays.
void PostOrderSubmitListRow(StagedRowSubmission &row);

// The download window's policy: customers added by "蜘蛛" without QQ, the ship style by the
// slots of table config, the columns the download adds (Country, Seller, RcvStyle, ...), no
// notices.
StagedSubmitPolicy DownloadSubmitPolicy();

// The ship style of the download's own submission for the platform text `platformStyle` of an
// order to (province, town, address): the first of the six config slots whose shop text is
// the platform text decides: "替换为" gives its own style, "自动匹配" the destination's
// (AutoMatchShipStyle); any other action, no such slot or no config row keep the platform text.
QString ConfigShipStyle(const QString &platformStyle, const QString &province,
                        const QString &town, const QString &address);

// The ship style of the destination map (zt_sndMap) for a province and town, both matched as
// parts of the map's texts: empty unless exactly one map row matches; that row's alternative
// style when one of its address keywords (OutAdr) occurs in `address`.
QString AutoMatchShipStyle(const QString &province, const QString &town, const QString &address);

// Whether a keyword of the comma-separated `keywords` occurs in `address`. Keywords are taken as
// they stand, blanks included; only the ASCII comma separates them; empty ones are skipped.
bool AddressHasKeyword(const QString &address, const QString &keywords);

// Submits every ready staged order (GetStatus 4, PostStatus 0, sFlag 1) in RecID order, read
// once at the start, each through the download policy and never as finished; the label shows
// "递交订单:i/n" and the bar the share done (100 when there is none). Failures of single
// orders are logged by the engine and the walk goes on.
void SubmitStagedOrders(QProgressBar *bar, QLabel *label);
// The same, its progress given to `progress`: the label's text and the bar's share, first for
// none done, then before each order and at the end.
void SubmitStagedOrders(const std::function<void(const QString &text, int percent)> &progress);
