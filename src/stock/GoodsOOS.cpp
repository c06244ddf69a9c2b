/*
 * Lists order goods whose number is empty or absent from the catalogue, and exports that list. A
 * show event leads to FormShow(), which reads the rows, turns each into a QSqlRecord for the grid,
 * ticks those without a number and writes the total into the label. The kind of each row travels
 * as an extra record field that has no column, and the grid's icon function reads it back. The
 * export takes its rows from the grid and does not query again.
 */
#include "stock/GoodsOOS.h"

#include "stock/GoodsViews.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/Importprocess.h"
#include "ui/Openers.h"
#include "ui/RecordGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QShowEvent>
#include <QSqlField>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

namespace goodsoos_detail {

// Written by recordOf() and read by iconOf(); sharing the constant keeps the two in step.
const QString MarkField = QStringLiteral("Mark");

// A red prohibition sign over an exclamation mark: the line has no goods number.
QIcon noNumberIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 0, 0), 2));
    painter.setBrush(Qt::white);
    // The pen is 2 wide, so the ring reaches 1 beyond the rectangle: from 0.5 to 15.5, just inside
    // the 16 pixels.
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    painter.drawLine(QPointF(4, 4), QPointF(12, 12));
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawLine(QPointF(8, 4.5), QPointF(8, 9));
    painter.drawPoint(QPointF(8, 11.5));
    return QIcon(pixmap);
}

// A light bulb: the catalogue has no goods of that number.
QIcon unknownNumberIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(160, 120, 0));
    painter.setBrush(QColor(255, 220, 40));
    painter.drawEllipse(QRectF(3, 1, 10, 10));
    painter.setBrush(QColor(150, 150, 150));
    painter.drawRect(QRectF(5.5, 11, 5, 4));
    return QIcon(pixmap);
}

QIcon iconOf(const QSqlRecord &row)
{
    // Drawn once, at the first call. They cannot be globals, because a QPixmap needs the running
    // GUI application.
    static const QIcon noNumber = noNumberIcon();
    static const QIcon unknownNumber = unknownNumberIcon();
    // ReadInvalidGoods() sets just two marks, so whatever is not NoNumber gets the bulb; a further
    // mark would need a case here.
    return row.value(MarkField).toInt() == int(InvalidGoodsMark::NoNumber) ? noNumber
                                                                          : unknownNumber;
}

QSqlRecord recordOf(const InvalidGoodsRow &goods)
{
    QSqlRecord record;
    // The first three names have to match the field names given to setColumns() in buildUi(), or
    // the columns find no text.
    const std::pair<QString, QVariant> fields[] = {
        {QStringLiteral("GoodsNO"), goods.goodsNo},
        {QStringLiteral("GoodsName"), goods.name},
        {QStringLiteral("Spec"), goods.spec},
        {MarkField, int(goods.mark)},
    };
    for (const auto &[name, value] : fields) {
        // The field takes its type from the value, so the mark stays an integer for toInt() in
        // iconOf().
        QSqlField field(name, value.metaType());
        field.setValue(value);
        record.append(field);
    }
    return record;
}

} // namespace goodsoos_detail

TForm_GoodsOOS::TForm_GoodsOOS(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_GoodsOOS"));
    setWindowTitle(QStringLiteral("无效货品"));
    buildUi();
    resize(612, 432);
}

void TForm_GoodsOOS::buildUi()
{
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    SpeedButton19 = new QToolButton(this);
    SpeedButton19->setObjectName(QStringLiteral("SpeedButton19"));
    SpeedButton19->setText(QStringLiteral("导出"));
    SpeedButton19->setAutoRaise(true);
    auto *top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addStretch();
    top->addWidget(SpeedButton19);

    ListView2 = new RecordGrid(this);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView2->setShowGrid(true);
    ListView2->setColumns({{QStringLiteral("编号"), QStringLiteral("GoodsNO"), 120},
                           {QStringLiteral("名称"), QStringLiteral("GoodsName"), 300},
                           {QStringLiteral("规格"), QStringLiteral("Spec"), 150}});
    ListView2->records()->setTickable(true);
    // The icon is worked out from the whole record, which is how it can use the mark although no
    // column shows it.
    ListView2->records()->setRowIcon(&goodsoos_detail::iconOf);
    ListView2->setToolTip(QStringLiteral("感叹号：货品编号为空，灯泡：货品目录里没有该编号，"
                                         "手指：多规格的规格不存在"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(ListView2, 1);

    connect(SpeedButton19, &QToolButton::clicked, this,
            Guarded(this, &TForm_GoodsOOS::SpeedButton19Click));
}

void TForm_GoodsOOS::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Built anew at each showing (not when the window comes back from the task bar).
    if (!event->spontaneous())
        Guarded(this, &TForm_GoodsOOS::FormShow)();
}

void TForm_GoodsOOS::FormShow()
{
    // Opened before the query, while the number of rows is still unknown; the range is set once
    // they are read.
    const auto progress = ShowImportProgress(this, 0);
    const QList<InvalidGoodsRow> found = ReadInvalidGoods();
    progress->ProgressBar1->setRange(0, int(found.size()));
    Db::Rows rows;
    rows.reserve(found.size());
    for (const InvalidGoodsRow &goods : found) {
        rows.append(goodsoos_detail::recordOf(goods));
        progress->stepHeld();
    }
    ListView2->setRows(rows);
    // Ticks go by row number, so the grid must have its rows first. `found` and `rows` are in the
    // same order, which lets one index serve both.
    for (int row = 0; row < found.size(); ++row) {
        if (found.at(row).mark == InvalidGoodsMark::NoNumber)
            ListView2->records()->setTicked(row, true);
    }
    progress->close();
    // Both kinds are counted: 3 lines without a number and 2 unknown numbers show 5.
    Label1->setText(QStringLiteral("数量：%1").arg(found.size()));
}

void TForm_GoodsOOS::SpeedButton19Click()
{
    // No question first, the title row also for an empty list, goods numbers as text; 9-point
    // 宋体 in the sheet's own widths, the texts as the list holds them.
    ListExportStyle style;
    style.fontSize = 9;
    style.listWidths = false;
    style.tidyTexts = false;
    // Column 0 is the goods number. As text, "00123" keeps its zeros, where a spreadsheet would
    // turn it into 123.
    style.textColumn = [](int column) { return column == 0; };
    style.progressCaption.clear();
    ExportListViewToExcel(ListView2, style);
}

void InstallInvalidGoodsOpener()
{
    Openers::invalidGoods().install([](QWidget *owner) {
        // The window lives on the stack for one call, so ticks and selection are not carried over
        // to the next opening.
        TForm_GoodsOOS window(owner);
        window.exec();
    });
}
