#include "companion/DangdangPage.h"
#include "companion/JapanOrderPage.h"
#include "companion/PageRecognition.h"
#include "companion/PaipaiTradePage.h"
#include "companion/PurchaseOrderPage.h"
#include "companion/TaobaoTradePage.h"
#include "intake/capture/PageText.h"
#include "PageForms.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>

namespace pagefuzztest {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Ends the test program when one page is still being read after its bound: a parser that never
// returns would otherwise hold the test run until its time-out, and say nothing of the page.
class Watchdog
{
public:
    Watchdog()
        : m_thread([this] { watch(); })
    {}
    ~Watchdog()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    void arm(const std::string &what, milliseconds bound)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_what = what;
            m_deadline = SteadyClock::now() + bound;
            m_armed = true;
        }
        m_wake.notify_all();
    }
    void disarm()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_armed = false;
        }
        m_wake.notify_all();
    }

private:
    void watch()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            if (!m_armed) {
                m_wake.wait(lock);
                continue;
            }
            m_wake.wait_until(lock, m_deadline);
            if (m_armed && !m_stop && SteadyClock::now() >= m_deadline) {
                std::fprintf(stderr, "%s: still reading after its bound\n", m_what.c_str());
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::string m_what;
    SteadyClock::time_point m_deadline;
    bool m_armed = false;
    bool m_stop = false;
    std::thread m_thread;
};

// Everything that reads a clipboard page or a collector's page, as the programs call it.
void readEveryWay(const QString &page)
{
    OldFormPage(page);
    PageTextOfBody(page);
    RecogniseCompanionPage(page);
    ParseTaobaoTradePage(page);
    ParsePaipaiTradePage(page);
    ParsePurchaseOrderPage(page);
    ParseDangdangPage(page);
    ParseJapanOrderPage(page);
}

// Reads `page` every way under the watchdog; answers the milliseconds it took.
double readTimed(Watchdog &watchdog, const std::string &what, const QString &page,
                 milliseconds bound, void (*read)(const QString &) = readEveryWay)
{
    watchdog.arm(what, bound);
    const auto start = SteadyClock::now();
    read(page);
    const double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
    watchdog.disarm();
    EXPECT_LT(ms, double(bound.count())) << what;
    return ms;
}

const QStringList pageNames = {"taobao-older", "taobao-newer",   "paipai-purchase", "paipai-deal",
                               "purchase-order", "dangdang", "japan"};

// Markers of the parsers, to be repeated where they do not belong.
const QStringList markers = {"class=order-item", "<SPAN class=name><A title=",
                             "<img alt=\"查看宝贝详情\"", "<TR>\r\n<TD><B", "class=pic",
                             "class=price", "，", "收货地址：</TH>\r\n", "<LI>", "&nbsp",
                             "align=right", "<BR>[", "×", "商品清单", "买家信息", "<DIV class=m950",
                             "value=", "colSpan=3>", "套餐：", "\"w_text\">"};

const QStringList strays = {"<", ">", "\"", "'", "&", ";", "=", "/", QString(QChar(0)), "\r",
                            "\n", "<!--", "-->", "&#", "&#x", "</", "<a b=\"", "<a b='"};

class Mutator
{
public:
    explicit Mutator(unsigned seed)
        : m_random(seed)
    {}

    // The kinds of damage a page can take; `damage` does one of them.
    static constexpr int kinds = 7;

    // The page with damage of `kind`, then, when `more`, of one kind drawn at random.
    QString mutate(QString page, int kind, bool more)
    {
        page = damage(std::move(page), kind);
        return more ? damage(std::move(page), int(below(kinds))) : page;
    }

private:
    QString damage(QString page, int kind)
    {
        switch (kind) {
        case 0: // cut short anywhere
            page.truncate(below(page.size() + 1));
            break;
        case 1: // a piece cut out
        {
            const qsizetype at = below(page.size() + 1);
            page.remove(at, below(200));
            break;
        }
        case 2: // a marker, or a piece of the page, repeated
        {
            const QString piece = below(2) ? markers.at(below(markers.size()))
                                           : page.mid(below(page.size() + 1), 1 + below(40));
            page.insert(below(page.size() + 1), piece.repeated(1 + below(200)));
            break;
        }
        case 3: // stray angle brackets, quotes, references and NULs
            for (int n = 1 + below(50); n > 0; --n)
                page.insert(below(page.size() + 1), strays.at(below(strays.size())));
            break;
        case 4: // bytes that are no UTF-8
            page.insert(below(page.size() + 1), QString::fromUtf8(randomBytes()));
            break;
        case 5: // bytes read as GBK
        {
            QStringDecoder gbk("GBK");
            page.insert(below(page.size() + 1), gbk.decode(randomBytes()));
            break;
        }
        default: // halves of surrogate pairs
            for (int n = 1 + below(10); n > 0; --n)
                page.insert(below(page.size() + 1), QChar(char16_t(0xD800 + below(0x800))));
        }
        return page;
    }

    qsizetype below(qsizetype n) { return n <= 1 ? 0 : std::uniform_int_distribution<qsizetype>(0, n - 1)(m_random); }

    QByteArray randomBytes()
    {
        QByteArray bytes;
        for (int n = 1 + below(64); n > 0; --n)
            bytes.append(char(below(256)));
        return bytes;
    }

    std::mt19937 m_random;
};

TEST(PageFuzzTest, MutatedPagesAreReadInTime)
{
    Watchdog watchdog;
    Mutator mutator(20261215);
    int pages = 0;
    for (const QString &name : pageNames) {
        for (const PageForm form : {PageForm::OldBrowser, PageForm::Chromium}) {
            const QString page = TestPage(name, form);
            ASSERT_FALSE(page.isEmpty()) << name.toStdString();
            // Every kind of damage alone, and with another one after it.
            for (int kind = 0; kind < Mutator::kinds; ++kind) {
                for (const bool more : {false, true}) {
                    const std::string what =
                        name.toStdString() + (form == PageForm::Chromium ? " chromium" : " old") +
                        " damage " + std::to_string(kind) + (more ? " and more" : "");
                    readTimed(watchdog, what, mutator.mutate(page, kind, more), milliseconds(3000));
                    ++pages;
                }
            }
        }
    }
    EXPECT_EQ(pages, 196);
}

// Pages of megabytes: every cut searches the whole page, so a parser that searched it once per
// line, or copied a far piece, would take minutes here.
TEST(PageFuzzTest, LargePagesAreReadInTime)
{
    Watchdog watchdog;
    const auto readAsTheWindowDoes = [](const QString &page) {
        if (RecogniseCompanionPage(page) == CompanionPageKind::Taobao)
            ParseTaobaoTradePage(page);
    };

    // A Chromium page whose goods table grew, rows with stray "<" and quotes among them.
    const QString taobao = TestPage("taobao-older", PageForm::Chromium);
    const qsizetype rowsAt = taobao.indexOf("<tr class=\"order-item\">");
    const qsizetype rowsEnd = taobao.indexOf("<tr>", rowsAt);
    ASSERT_GT(rowsAt, 0);
    const QString rows = taobao.mid(rowsAt, rowsEnd - rowsAt) + "<td>尺码<S<M \" ' </td>\r\n";
    const QString grown =
        taobao.left(rowsAt) + rows.repeated(49'000'000 / rows.size()) + taobao.mid(rowsAt);
    ASSERT_GT(grown.toUtf8().size(), 48'000'000);
    readTimed(watchdog, "a taobao page of 50 MB", grown, milliseconds(120'000),
              +readAsTheWindowDoes);

    // Text the normaliser could take for tags, and starts of cuts without their ends, read by
    // every parser.
    const QString unit = "a<b<c <td class=x <span>尺码<S<M<a b=\"x class=order-item <TR>\r\n"
                         "<TD><B class=pic class=price ，<LI>×<BR>[ align=right ";
    const QString flood = "尽享淘宝乐趣" + unit.repeated(2'000'000 / unit.size());
    readTimed(watchdog, "a flood of 2 MB", flood, milliseconds(60'000));
}

// Text that would make a reader search the rest of the page again from every tag: quotes that
// close far away or never, comments and scripts that never end. Read in a time that grows with
// the page, these pages take a fraction of a second; searched again per tag, hours.
TEST(PageHangsTest, HostilePagesAreReadInLinearTime)
{
    struct Case
    {
        const char *what;
        QString unit;
    };
    const Case cases[] = {
        {"quotes closed by the next tag", "<a b=\"x "},
        {"quotes never closed", "<td title=\'open "},
        {"quoted values, then a stray <", "<td a=\"1\" b=\"2\" <"},
        {"comments never closed", "<!-- x "},
        {"empty comments", "<!---->"},
        {"scripts never closed", "<script>x<"},
        {"styles never closed", "<STYLE>"},
        {"script starts without their end", "<script"},
        {"references without their end", "&#x1&amp"},
    };
    Watchdog watchdog;
    for (const Case &c : cases) {
        const QString page = "尽享淘宝乐趣<body>" + c.unit.repeated(1'000'000 / c.unit.size()) +
                             "<TD>收货地址：</TD></body>";
        readTimed(watchdog, c.what, page, milliseconds(20'000));
    }
}

TEST(PageHangsTest, ALessThanSignThatOpensNoTagIsText)
{
    struct Case
    {
        QString text;
        QString oldForm;   // OldFormPage
        QString withoutTags; // WithoutTags
    };
    const Case cases[] = {
        // A buyer's remark.
        {"尺码<S<M", "尺码<S<M", "尺码<S<M"},
        {"a<b<c", "a<b<c", "a<b<c"},
        // An unclosed tag before the next one.
        {"<td class=x <span>y", "<td class=x <SPAN>y", "<td class=x y"},
        {"<td class=x<span>y", "<td class=x<SPAN>y", "<td class=xy"},
        // A "<" inside a quoted value belongs to the tag.
        {"<a title=\"x<y\">z</a>", "<A title=\"x<y\">z</A>", "z"},
        // An unclosed quote, or the page's end, inside a tag.
        {"<td title=\"open>x", "<td title=\"open>x", "<td title=\"open>x"},
        {"x<b", "x<b", "x<b"},
        {"x</", "x</", "x</"},
        {"<!-- open", "<!-- open", ""},
    };
    Watchdog watchdog;
    for (const Case &c : cases) {
        const std::string what = c.text.toStdString();
        watchdog.arm(what, milliseconds(3000));
        EXPECT_EQ(OldFormPage(c.text), c.oldForm) << what;
        EXPECT_EQ(WithoutTags(c.text), c.withoutTags) << what;
        watchdog.disarm();

        // In a cell of a page, the text stops nothing: the rest of the page still reads.
        for (const QString &name : pageNames) {
            QString page = TestPage(name, PageForm::OldBrowser);
            page.replace("世纪大道1号", c.text).replace("文三路1号", c.text);
            page.replace("请包好", c.text).replace("急ぎ", c.text);
            readTimed(watchdog, what + " in " + name.toStdString(), page, milliseconds(3000));
        }
        QString taobao = TestPage("taobao-older", PageForm::OldBrowser);
        taobao.replace("<TD>尺码&lt;S&lt;M", "<TD>" + c.text);
        const ParsedPage parsed = ParseTaobaoTradePage(taobao);
        EXPECT_EQ(parsed.orderNo, "T2026121500001") << what;
        EXPECT_EQ(parsed.memo, "老客户 & 回头客") << what;
        EXPECT_EQ(parsed.lines.size(), 1) << what;
    }
}

} // namespace pagefuzztest
