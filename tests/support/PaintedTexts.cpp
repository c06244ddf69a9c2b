/*
 * Runs paint code on a device whose engine notes each text item instead of drawing it. QPainter
 * tells the engine of transform changes through updateState and hands over the items through
 * drawTextItem, which maps them to device coordinates. The TextsPaintedBy functions return that
 * list, and TextIn picks from it the runs that start in one rectangle. Each call has a device of
 * its own, so recordings don't mix.
 */
#include "support/PaintedTexts.h"

#include <QApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>

namespace testkit {

namespace paintedtexts_detail {

// Keeps the text items and the transform they are written under; draws nothing.
class TextRecorder : public QPaintEngine
{
public:
    // All features are claimed so that QPainter passes on text and transform as they are instead
    // of emulating what an engine lacks.
    TextRecorder()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override
    {
        // A transform is announced only when it changes, so it is kept for all the items that
        // follow.
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        // The position lies on the baseline, so the box starts one ascent above it: y 20 with
        // ascent 12 and descent 3 gives 8 to 23, before the transform.
        const QRectF box(at.x(), at.y() - item.ascent(), item.width(),
                         item.ascent() + item.descent());
        texts.append({item.text(), m_transform.map(at), m_transform.mapRect(box)});
    }
    Type type() const override { return QPaintEngine::User; }

    QList<PaintedText> texts;

private:
    QTransform m_transform;
};

class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(QSize size)
        : m_size(size)
    {}

    QPaintEngine *paintEngine() const override { return &m_engine; }
    QList<PaintedText> texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        // Fixed figures keep the recording independent of the real screen: at 96 dpi a 12 point
        // font is 16 pixels.
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    QSize m_size;
    // Mutable because paintEngine() is const yet must give out an engine that records.
    mutable TextRecorder m_engine;
};

} // namespace paintedtexts_detail

QList<PaintedText> TextsPaintedBy(const std::function<void(QPainter &)> &paint, QSize size)
{
    paintedtexts_detail::RecordingDevice device(size);
    QPainter painter(&device);
    painter.setFont(QApplication::font());
    paint(painter);
    painter.end();
    return device.texts();
}

QList<PaintedText> TextsPaintedBy(QWidget *widget)
{
    paintedtexts_detail::RecordingDevice device(widget->size());
    widget->render(&device);
    return device.texts();
}

QString TextIn(const QList<PaintedText> &texts, const QRect &rect)
{
    QList<PaintedText> inside;
    for (const PaintedText &text : texts) {
        // toPoint() rounds, so a run starting at x 9.6 counts as inside a rectangle whose left
        // edge is 10.
        if (rect.contains(text.at.toPoint()))
            inside.append(text);
    }
    // Only x decides the order; height plays no part, so `rect` should cover a single line of
    // text.
    std::sort(inside.begin(), inside.end(),
              [](const PaintedText &a, const PaintedText &b) { return a.at.x() < b.at.x(); });
    QString joined;
    for (const PaintedText &text : inside)
        joined += text.text;
    return joined;
}

} // namespace testkit
