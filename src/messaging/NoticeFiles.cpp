/*
 * Turns the text of a mail window into a file's bytes or into printable pages. Both ways start
 * with linesOf, which brings mixed line ends to one form and yields at least one line even for
 * empty text. Files then get either escaped RTF paragraphs or UTF-8 lines, chosen by the name's
 * ending. For printing, tabs become blanks, long lines are cut by their GBK byte length, and the
 * pieces are placed one below the other, page after page.
 */
#include "messaging/NoticeFiles.h"

#include "platform/text/TextUtil.h"

#include <QSaveFile>
#include <QStringList>

namespace noticefiles_detail {

// The page: A4 with margins of 15 mm, 8-point fixed-pitch text; a line holds 100 bytes of
// GBK text (the goods tables are 96 wide), a page 64 lines.
constexpr double kPaperWidth = 210;
constexpr double kPaperHeight = 297;
constexpr double kMargin = 15;
constexpr double kLineHeight = 4;
constexpr int kLineBytes = 100;
constexpr int kTabWidth = 8;
const char *const kFont = "Noto Sans Mono CJK SC";

// CR LF has to be replaced before the single CR; the other way round each CR LF would become two
// line breaks. A text ending in a line break gives an empty last line.
QStringList linesOf(const QString &text)
{
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(u'\r', u'\n');
    return unified.split(u'\n');
}

QString rtfEscaped(const QString &line)
{
    QString out;
    for (const QChar c : line) {
        const ushort code = c.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += c;
        } else if (c == u'\t') {
            // The blank ends the control word and is not shown; without it, letters that follow
            // would be read as part of the word.
            out += QStringLiteral("\\tab ");
        } else if (code < 0x20) {
            continue;
        } else if (code < 0x80) {
            out += c;
        } else {
            // RTF writes a UTF-16 unit as a signed 16-bit number, followed by the one
            // character a reader without Unicode shows instead.
            out += QStringLiteral("\\u%1?").arg(qint16(code));
        }
    }
    return out;
}

QString expandTabs(const QString &line)
{
    QString out;
    int column = 0;
    for (const QChar c : line) {
        if (c == u'\t') {
            // Columns count GBK bytes, so a Chinese character takes two. At column 10 a tab gives
            // 8 - 2 = 6 blanks and ends at 16; exactly on a stop it gives a full 8.
            const int blanks = kTabWidth - column % kTabWidth;
            out += QString(blanks, u' ');
            column += blanks;
        } else {
            out += c;
            column += Text::gbkLength(QString(c));
        }
    }
    return out;
}

// A line cut into pieces of at most kLineBytes; an empty line stays one empty piece.
QStringList brokenLine(const QString &line)
{
    QStringList pieces;
    QString rest = expandTabs(line);
    do {
        QString piece = Text::gbkLeft(rest, kLineBytes);
        // When no piece fits, one unit is taken anyway; otherwise `rest` would never get shorter
        // and the loop would not end.
        if (piece.isEmpty() && !rest.isEmpty())
            piece = rest.left(1);
        pieces << piece;
        rest = rest.mid(piece.size());
    } while (!rest.isEmpty());
    return pieces;
}

} // namespace noticefiles_detail

QByteArray PlainTextToRtf(const QString &text)
{
    using namespace noticefiles_detail;
    QStringList paragraphs;
    for (const QString &line : linesOf(text))
        paragraphs << rtfEscaped(line);
    const QString document =
        QStringLiteral("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset134 ") +
        QString::fromLatin1(kFont) + QStringLiteral(";}}\r\n\\uc1\\pard\\f0\\fs20 ") +
        paragraphs.join(QStringLiteral("\\par\r\n")) + QStringLiteral("\r\n}\r\n");
    // Nothing is lost in Latin-1, since rtfEscaped has left only ASCII in the text.
    return document.toLatin1();
}

bool WriteNoticeFile(const QString &path, const QString &text, QString *error)
{
    using namespace noticefiles_detail;
    const QByteArray content = path.endsWith(QStringLiteral(".rtf"), Qt::CaseInsensitive)
                                   ? PlainTextToRtf(text)
                                   : linesOf(text).join(QStringLiteral("\r\n")).toUtf8();
    QSaveFile file(path);
    // The steps run in this order and stop at the first failure. Without a commit, QSaveFile drops
    // what it wrote and leaves the target as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit()) {
        if (error)
            *error = QStringLiteral("无法写入文件“%1”：%2").arg(path, file.errorString());
        return false;
    }
    return true;
}

QString NoticePrintJobName(const QString &subject, const QString &recipient)
{
    return subject + QStringLiteral("<发送到") + recipient + u'>';
}

Report::RenderedReport NoticePrintout(const QString &jobName, const QString &text)
{
    using namespace noticefiles_detail;
    Report::RenderedReport report;
    report.name = jobName;
    report.paper = QSizeF(kPaperWidth, kPaperHeight);
    // (297 - 2 * 15) / 4 = 66.75, cut to 66 lines, so the last line ends at 15 + 66 * 4 = 279 mm,
    // above the bottom margin at 282.
    const int linesPerPage = int((kPaperHeight - 2 * kMargin) / kLineHeight);
    Report::RenderedPage page;
    int lineOnPage = 0;
    for (const QString &line : linesOf(text)) {
        for (const QString &piece : brokenLine(line)) {
            // The page is closed only when another piece needs room, so exactly 66 pieces fill one
            // page with no blank page after it.
            if (lineOnPage == linesPerPage) {
                report.pages.append(page);
                page = Report::RenderedPage();
                lineOnPage = 0;
            }
            Report::DrawItem item;
            item.kind = Report::DrawItem::Kind::Text;
            item.rect = QRectF(kMargin, kMargin + lineOnPage * kLineHeight,
                               kPaperWidth - 2 * kMargin, kLineHeight);
            item.text = piece;
            item.fontFamily = QString::fromLatin1(kFont);
            item.fontSize = 8;
            page.items.append(item);
            ++lineOnPage;
        }
    }
    // The page in progress is not yet in the report. It holds at least one item, because even an
    // empty text gives one piece.
    report.pages.append(page);
    return report;
}
