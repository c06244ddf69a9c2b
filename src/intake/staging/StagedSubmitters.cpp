/*
 * Submits staged orders for two places through SubmitStagedOrder, each with a policy built here.
 * The staging window hands over one row at a time and gets the outcome, with any trouble over the
 * notices, back in that row. The download walks through the ready staged orders and reports
 * progress. Its policy takes the ship style from ConfigShipStyle, which goes by the config slots
 * and, where a slot asks for it, by the destination map through AutoMatchShipStyle.
 */
#include "intake/staging/StagedSubmitters.h"

#include "core/AppGlobals.h"
#include "core/Failures.h"
#include "operations/Notices.h"
#include "operations/Staging.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

namespace stagedsubmitters_detail {

const QString DownloadUser = QStringLiteral("蜘蛛");
const QString Replace = QStringLiteral("替换为");
const QString AutoMatch = QStringLiteral("自动匹配");

struct ShipSlot
{
    QString shop;
    QString soft;
    QString type;
};

// The six slots of the config row in slot order; none without a row.
QList<ShipSlot> shipSlots()
{
    // The columns are named slot by slot, Shop, Soft and Type within each, and the values are read
    // back by position below. Slot index 4 reads values 12 to 14, which are SndStyle5_Shop, _Soft
    // and _Type, so both loops must keep the same order.
    QStringList columns;
    for (int slot = 1; slot <= 6; ++slot) {
        for (const char *part : {"Shop", "Soft", "Type"})
            columns.append(QStringLiteral("SndStyle%1_%2").arg(slot).arg(QString::fromLatin1(part)));
    }
    const std::optional<QSqlRecord> row = Db::selectFirst(
        AuxConnStr, QStringLiteral("SELECT %1 FROM config").arg(columns.join(u',')));
    QList<ShipSlot> result;
    if (!row)
        return result;
    for (int slot = 0; slot < 6; ++slot)
        result.append({row->value(slot * 3).toString(), row->value(slot * 3 + 1).toString(),
                      row->value(slot * 3 + 2).toString()});
    return result;
}

} // namespace stagedsubmitters_detail

StagedSubmitPolicy StagingWindowSubmitPolicy()
{
    // The API window's, without QQ; the row's submission queues the notices itself
    // (PostOrderSubmitListRow), so that a failing queue leaves the row's outcome known.
    StagedSubmitPolicy policy = ApiWindowSubmitPolicy();
    policy.qqForPaipaiBuyers = false;
    policy.queueNotices = false;
    return policy;
}

void PostOrderSubmitListRow(StagedRowSubmission &row)
{
    const StagedSubmission result = SubmitStagedOrder(
        row.OrderID, IsFinishedPlatformStatus(row.TradeStatus), StagingWindowSubmitPolicy());
    // A written order is not enough: the row counts as submitted only when its own staged order
    // went into it.
    row.Submitted = result.written() && result.selectedPosted;
    if (!result.written())
        return;
    // The order is in whatever becomes of its notices; a failing queue is told and the walk
    // goes on.
    row.noticeFailure = FailureOf([&] {
                            // Mail comes first; if queueing it throws, no SMS is queued and
                            // row.notices stays as it was. FailureOf covers only these two calls,
                            // so an error thrown by SubmitStagedOrder above reaches the caller.
                            QueueTradeMail(1, result.tradeId);
                            row.notices = QueueTradeSms(1, result.tradeId);
                        }).value_or(QString());
}

StagedSubmitPolicy DownloadSubmitPolicy()
{
    StagedSubmitPolicy policy;
    policy.customerOperator = stagedsubmitters_detail::DownloadUser;
    policy.qqForPaipaiBuyers = false;
    policy.shipStyle = [](const StagedOrder &selected) {
        return ConfigShipStyle(selected.SndStyle, selected.Province, selected.Town, selected.Adr);
    };
    policy.queueNotices = false;
    policy.downloadColumns = true;
    return policy;
}

QString ConfigShipStyle(const QString &platformStyle, const QString &province,
                        const QString &town, const QString &address)
{
    using namespace stagedsubmitters_detail;
    // The config row is read again on each call, so a changed slot counts from the next order on.
    // The first slot with the same shop text ends the search, even when its action is neither of
    // the two known ones.
    for (const ShipSlot &slot : shipSlots()) {
        if (slot.shop != platformStyle)
            continue;
        if (slot.type == Replace)
            return slot.soft;
        // An empty answer is passed on as it is; the platform text is no fallback here.
        if (slot.type == AutoMatch)
            return AutoMatchShipStyle(province, town, address);
        return platformStyle;
    }
    return platformStyle;
}

QString AutoMatchShipStyle(const QString &province, const QString &town, const QString &address)
{
    if (province.isEmpty() || town.isEmpty())
        return QString();
    // Two rows are enough to tell a single match from an ambiguous one. The order's text must lie
    // within the map's: "广东" finds a map row "广东省", but "广东省" does not find a row "广东".
    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral("SELECT SndStyle, OutAdr, SndStyle2 FROM zt_sndMap "
                       "WHERE Province LIKE ? ESCAPE '\\' AND town LIKE ? ESCAPE '\\' LIMIT 2"),
        {u'%' + Db::escapeLike(province.trimmed()) + u'%',
         u'%' + Db::escapeLike(town.trimmed()) + u'%'});
    if (rows.size() != 1)
        return QString();
    const QSqlRecord &row = rows.first();
    const QString outAdr = row.value(1).toString();
    if (!outAdr.isEmpty() && !address.isEmpty() && AddressHasKeyword(address, outAdr))
        return row.value(2).toString();
    return row.value(0).toString();
}

bool AddressHasKeyword(const QString &address, const QString &keywords)
{
    if (address.trimmed().isEmpty() || keywords.trimmed().isEmpty())
        return false;
    // With "浦东, 崇明" the second keyword is " 崇明" with its blank, so "上海市崇明县" does not match; with
    // "浦东,崇明" it does.
    for (const QString &keyword : keywords.split(u',')) {
        if (!keyword.isEmpty() && address.contains(keyword))
            return true;
    }
    return false;
}

void SubmitStagedOrders(QProgressBar *bar, QLabel *label)
{
    bar->setRange(0, 100);
    SubmitStagedOrders([bar, label](const QString &text, int percent) {
        label->setText(text);
        label->show();
        // The walk keeps the GUI thread busy, so the label is painted at once instead of at the
        // next turn of the event loop.
        label->repaint();
        bar->setValue(percent);
    });
}

void SubmitStagedOrders(const std::function<void(const QString &text, int percent)> &progress)
{
    // The list is a snapshot. A staged order merged into an earlier one of the same walk is still
    // submitted in its turn and comes back as AlreadyPosted.
    const Db::Rows ready = Db::select(
        MainConnStr, QStringLiteral("SELECT OrderID FROM qv_TradeLog WHERE GetStatus = ? AND "
                                    "PostStatus = ? AND sFlag = ? ORDER BY RecID"),
        {GetStatusCode::Complete, PostStatusCode::NotPosted, FlagCode::Ready});
    const int total = int(ready.size());
    const QString prefix = QStringLiteral("递交订单:");
    progress(prefix + QStringLiteral("0/%1").arg(total), total == 0 ? 100 : 0);
    const StagedSubmitPolicy policy = DownloadSubmitPolicy();
    for (int i = 1; i <= total; ++i) {
        QCoreApplication::processEvents();
        // The text names the order now at work, the bar the share already done: with three orders
        // 0, 33 and 66, then 100 after the loop.
        progress(prefix + QStringLiteral("%1/%2").arg(i).arg(total), (i - 1) * 100 / total);
        // The outcome is not looked at, so an order that could not be written does not stop the
        // walk; a thrown error does.
        SubmitStagedOrder(ready.at(i - 1).value(0).toString(), false, policy);
    }
    if (total > 0)
        progress(prefix + QStringLiteral("%1/%1").arg(total), 100);
}
