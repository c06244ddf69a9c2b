#include "companion/DangdangPage.h"
#include "companion/JapanOrderPage.h"
#include "companion/PageRecognition.h"
#include "companion/PaipaiTradePage.h"
#include "companion/PurchaseOrderPage.h"
#include "companion/TaobaoTradePage.h"
#include "order/registration/OrderTextExtraction.h"
#include "Timing.h"

#include <QFile>

#include <stdexcept>

namespace benchpages_detail {

// What the companion's window waits on before it shows a page's values.
constexpr double ParseMarkMs = 1000.0;

// The sizes the pages are grown to, in UTF-8 bytes as the clipboard holds them: up to 50 MB.
const QList<std::pair<QString, qsizetype>> Sizes = {{QStringLiteral("1 MB"), 1'000'000},
                                                    {QStringLiteral("10 MB"), 10'000'000},
                                                    {QStringLiteral("49 MB"), 49'000'000}};

const QStringList PageNames = {"taobao-older", "taobao-newer",   "paipai-purchase", "paipai-deal",
                               "purchase-order", "dangdang", "japan"};

// A test page as Chromium wrote it, its line ends made CR LF as the clipboard reading does.
QString chromiumPage(const QString &name)
{
    QFile file(QStringLiteral(ZORBIN_TEST_PAGES_DIR "/") + name + QStringLiteral(".chromium.html"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("no test page " + name.toStdString());
    return ToCrLfLineEnds(QString::fromUtf8(file.readAll()));
}

// The page with `filler` repeated before its end until it is `bytes` long.
QString grown(const QString &page, const QString &filler, qsizetype bytes)
{
    const qsizetype fillerBytes = filler.toUtf8().size();
    const qsizetype count = qMax<qsizetype>(0, (bytes - page.toUtf8().size()) / fillerBytes);
    const qsizetype end = page.lastIndexOf(QStringLiteral("</body>"));
    return page.left(end) + filler.repeated(count) + page.mid(end);
}

// The page read as the companion reads it: recognised, then cut by its kind's parser.
ParsedPage parse(const QString &page)
{
    switch (RecogniseCompanionPage(page)) {
    case CompanionPageKind::Taobao:
        return ParseTaobaoTradePage(page);
    case CompanionPageKind::Paipai:
        return ParsePaipaiTradePage(page);
    case CompanionPageKind::PurchaseOrder:
        return ParsePurchaseOrderPage(page);
    case CompanionPageKind::Dangdang:
        return ParseDangdangPage(page);
    case CompanionPageKind::Japan:
        return ParseJapanOrderPage(page);
    case CompanionPageKind::None:
        break;
    }
    return {};
}

BenchRow timed(const QString &path, const QString &page, int runs)
{
    BenchRow row;
    row.path = path;
    row.msMark = ParseMarkMs;
    row.note = QStringLiteral("bare: one search of the whole page");
    const QString absent = QStringLiteral("\u0001no such marker\u0001");
    qsizetype lines = 0;
    for (int r = 0; r < runs; ++r) {
        row.function.add(Timing::measure([&] { lines = parse(page).lines.size(); }));
        row.bare.add(Timing::measure([&] {
            if (page.indexOf(absent) >= 0)
                throw std::runtime_error("the marker was found");
        }));
    }
    row.path += QStringLiteral(" (%1 lines)").arg(lines);
    return row;
}

} // namespace benchpages_detail

QList<BenchRow> BenchPages(const BenchOptions &options)
{
    using namespace benchpages_detail;
    QList<BenchRow> rows;
    for (const auto &[size, bytes] : Sizes) {
        const int runs = qMax(1, bytes > 1'000'000 ? qMin(options.repeats, 3) : options.repeats);
        for (const QString &name : PageNames) {
            // A page the size of many orders: its own body again and again, every marker and
            // goods row repeated.
            const QString page = chromiumPage(name);
            const qsizetype bodyAt = page.indexOf(QStringLiteral("<body>")) + 6;
            const QString body = page.mid(bodyAt, page.lastIndexOf(QStringLiteral("</body>")) - bodyAt);
            rows << timed(QStringLiteral("parse %1, %2").arg(name, size), grown(page, body, bytes),
                          runs);
        }
        // Text the normaliser could take for tags, and starts of cuts without their ends.
        const QString flood = QStringLiteral(
            "a<b<c <td class=x <span>尺码<S<M<a b=\"x class=order-item <TR>\r\n<TD><B class=pic ，");
        rows << timed(QStringLiteral("parse stray < and cut starts, %1").arg(size),
                      grown(chromiumPage(QStringLiteral("taobao-older")), flood, bytes), runs);
    }
    return rows;
}
