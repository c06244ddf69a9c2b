#pragma once

#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;
class QWidget;

namespace testkit {

// One run of text a paint routine wrote: its characters, the left end of its baseline and the
// box it covers (its width, from its ascent to its descent).
struct PaintedText
{
    QString text;
    QPointF at;
    QRectF box;
};

// The texts `paint` writes on a painter of `size` in the program's font, recorded instead of
// drawn: what a reader would see, whatever fonts and pixels make it up.
QList<PaintedText> TextsPaintedBy(const std::function<void(QPainter &)> &paint,
                                  QSize size = QSize(2000, 2000));
// The texts `widget` writes when it paints itself (its children included).
QList<PaintedText> TextsPaintedBy(QWidget *widget);

// The runs that start inside `rect`, joined from left to right: the text of one cell.
QString TextIn(const QList<PaintedText> &texts, const QRect &rect);

} // namespace testkit
