#pragma once

// What a picture is drawn of: a paint device that keeps every text, line, path and rectangle
// painted on it, in device pixels. A chart that goes on paper as a picture is drawn once more
// onto it, the same way, so that a test reads its texts and shapes as a reader of the page
// meets them.
//
//     PaintRecorder recorder(pixels);
//     QPainter painter(&recorder);
//     chart.renderOnPaper(painter, QRect(QPoint(), pixels), scale);
//     painter.end();
//     for (const PaintRecorder::Text &t : recorder.texts) ...

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QTextItem>

#include <climits>
#include <memory>

class PaintRecorder : public QPaintDevice
{
public:
    struct Text
    {
        QString text;
        QRectF rect; // the text's cell (advance by ascent and descent), as drawn
    };
    // Something drawn with a visible pen or fill: its outline as drawn, and whether it is filled.
    struct Shape
    {
        QPainterPath path;
        bool filled = false;
        bool stroked = false;
    };

    explicit PaintRecorder(const QSize &size, int dpi = 96) : m_size(size), m_dpi(dpi), m_engine(new Engine(this)) {}

    QPaintEngine *paintEngine() const override { return m_engine.get(); }

    QList<Text> texts;
    QList<Shape> shapes;

    QStringList writtenTexts() const
    {
        QStringList all;
        for (const Text &t : texts)
            all << t.text;
        return all;
    }

    // The texts that are exactly `text`.
    QList<QRectF> textRects(const QString &text) const
    {
        QList<QRectF> rects;
        for (const Text &t : texts)
            if (t.text == text)
                rects << t.rect;
        return rects;
    }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return int(m_size.width() * 25.4 / m_dpi);
        case PdmHeightMM: return int(m_size.height() * 25.4 / m_dpi);
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return m_dpi;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(PaintRecorder *device) : QPaintEngine(QPaintEngine::AllFeatures), m_device(device) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        Type type() const override { return QPaintEngine::User; }
        void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &) override { add(rectPath(r), true, false); }
        void drawImage(const QRectF &r, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
        {
            add(rectPath(r), true, false);
        }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            const QRectF cell(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            m_device->texts.append({item.text(), transform().mapRect(cell)});
        }
        void drawPath(const QPainterPath &path) override { add(path, true, true); }
        void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
        {
            QPainterPath path;
            path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
            if (mode != PolylineMode)
                path.closeSubpath();
            add(path, mode != PolylineMode, true);
        }
        void drawRects(const QRectF *rects, int count) override
        {
            for (int i = 0; i < count; ++i)
                add(rectPath(rects[i]), true, true);
        }
        void drawLines(const QLineF *lines, int count) override
        {
            for (int i = 0; i < count; ++i) {
                QPainterPath path(lines[i].p1());
                path.lineTo(lines[i].p2());
                add(path, false, true);
            }
        }

    private:
        static QPainterPath rectPath(const QRectF &r)
        {
            QPainterPath path;
            path.addRect(r);
            return path;
        }
        QTransform transform() const { return painter()->combinedTransform(); }
        void add(const QPainterPath &path, bool fill, bool stroke)
        {
            const QPainter *p = painter();
            const bool filled = fill && p->brush().style() != Qt::NoBrush && p->brush().color().alpha() > 0;
            const bool stroked = stroke && p->pen().style() != Qt::NoPen && p->pen().color().alpha() > 0;
            if (filled || stroked)
                m_device->shapes.append({transform().map(path), filled, stroked});
        }

        PaintRecorder *m_device;
    };

    QSize m_size;
    int m_dpi;
    std::unique_ptr<Engine> m_engine;
};
