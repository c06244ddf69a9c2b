#pragma once

#include <QLineF>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// A print layout, read from the XML files of the program's Report folder. Every length is in
// millimetres from the top left corner of the paper (preprinted forms need exact places).
//
//   <report name="发货单" font="Droid Sans Fallback" size="10">
//     <page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
//     <band type="master" dataset="D1" height="30" newPage="1">
//       <text x="0" y="0" w="60" h="6" size="12" bold="1">订单号：[D1."TradeNO"]</text>
//       <barcode x="120" y="0" w="60" h="15" type="code128">[D1."TradeNO"]</barcode>
//       <line x1="0" y1="29" x2="190" y2="29" width="0.3"/>
//     </band>
//     <band type="detail" dataset="D2" height="6"> ... </band>
//   </report>
//
// Band types: title (once, first), pageHeader / pageFooter (every page), masterHeader, master
// (once per row of its dataset), masterFooter, detailHeader, detail (once per row of its
// dataset, under every master row), detailFooter, summary (once, last).
// Objects: text, line, rect, picture, barcode; positions relative to the band's top left.
// Expressions inside text and barcode contents: [D1."Field"] (or [D1.Field]),
// [SUM(D2."Count")], [COUNT(D2)], [Line#], [Page#], [TotalPages#], [Date], [Time].
namespace Report {

enum class BandType {
    Title,
    PageHeader,
    PageFooter,
    MasterHeader,
    Master,
    MasterFooter,
    DetailHeader,
    Detail,
    DetailFooter,
    Summary,
};

enum class ObjectKind { Text, Line, Rect, Picture, Barcode };

struct ReportObject
{
    ObjectKind kind = ObjectKind::Text;
    QRectF box;      // text, rect, picture, barcode
    QLineF line;     // line
    QString content; // text or barcode data with expressions; picture: file name

    QString fontFamily;
    double fontSize = 0; // points; 0 takes the report's size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;
    QString frame;         // borders of a text: any of "l", "t", "r", "b"
    int decimals = -1;     // numbers in a text: fixed decimals; -1 the general form
    double penWidth = 0.2; // lines, rectangles and frames

    QString barcodeType = QStringLiteral("code128");
    bool showText = true; // barcode: the data printed under the bars
};

struct ReportBand
{
    BandType type = BandType::Title;
    double height = 0;
    QString dataset;      // master and detail bands
    bool newPage = false; // master: every row after the first starts a page
    QList<ReportObject> objects;
};

struct ReportTemplate
{
    QString name;
    // Its character map is one to one, so PDF text reads back as printed (the Noto CJK
    // fonts map some characters to radicals and lose digits next to Chinese).
    QString fontFamily = QStringLiteral("Droid Sans Fallback");
    double fontSize = 10;
    QSizeF paper = QSizeF(210, 297);
    QMarginsF margins = QMarginsF(10, 10, 10, 10);
    QList<ReportBand> bands;
    // Folder of the file the template came from: pictures are looked up there only.
    QString folder;

    const ReportBand *band(BandType type) const;
};

// Reads a template; nullopt with a message naming the line when the text is no template.
std::optional<ReportTemplate> parseTemplate(const QByteArray &xml, QString *error = nullptr);
std::optional<ReportTemplate> loadTemplate(const QString &path, QString *error = nullptr);

} // namespace Report
