/*
 * Builds the built-in graph factories, each with its type, a translatable name and a small icon
 * drawn once at construction. It then hands out plain pointers to them. The factories are owned
 * here through unique pointers, so the pointers from getFactories stay valid only while this
 * object lives.
 */
#include "builtingraphsfactory.h"

#include "graphalgorithmfactoryimpl.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace {

// A small chart in the graph's colour: a curve over a base line, a filled area for the contents.
QIcon graphIcon(const QColor& color, const QPolygon& curve, bool filled)
{
    // The pixmap starts transparent so only the axes, area and curve show over any background.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    // Axes: a base line at y = 14 and a vertical line at x = 1.
    p.drawLine(1, 14, 15, 14);
    p.drawLine(1, 1, 1, 14);
    if (filled) {
        QPolygon area = curve;
        // The curve is closed down to the base line below its last and first points so the area
        // fills beneath it. This needs a non-empty curve.
        area << QPoint(curve.last().x(), 14) << QPoint(curve.first().x(), 14);
        p.setPen(Qt::NoPen);
        // The fill is a lighter shade of the line colour, so the curve drawn over it stays
        // visible.
        p.setBrush(color.lighter(150));
        p.drawPolygon(area);
    }
    p.setPen(QPen(color, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(curve);
    return QIcon(pixmap);
}

} // namespace

BuiltInGraphsFactory::BuiltInGraphsFactory(QObject* parent)
    : QObject(parent)
{
    // Points are in 16-pixel icon coordinates with y growing downwards, so small y values draw
    // near the top.
    const QPolygon wave({QPoint(2, 9), QPoint(5, 4), QPoint(8, 8), QPoint(11, 3), QPoint(15, 6)});
    const QPolygon skew({QPoint(2, 3), QPoint(6, 4), QPoint(8, 8), QPoint(10, 12), QPoint(15, 13)});
    const QPolygon spikes({QPoint(2, 12), QPoint(4, 5), QPoint(6, 11), QPoint(9, 2), QPoint(11, 10),
                           QPoint(13, 6), QPoint(15, 11)});
    const QPolygon steps({QPoint(2, 12), QPoint(5, 12), QPoint(5, 6), QPoint(9, 6), QPoint(9, 9), QPoint(12, 9),
                          QPoint(12, 4), QPoint(15, 4)});
    using F = GraphAlgorithmFactoryImpl;
    // QT_TR_NOOP only marks the names for translation; tr translates them when each factory is
    // made.
    const struct {
        int type;
        const char* name;
        QIcon icon;
    } graphs[] = {
        {F::GCContent, QT_TR_NOOP("GC Content"), graphIcon(QColor(0, 110, 200), wave, true)},
        {F::AGContent, QT_TR_NOOP("AG Content"), graphIcon(QColor(0, 150, 70), wave, true)},
        {F::ATDeviation, QT_TR_NOOP("AT Deviation (A-T)/(A+T)"), graphIcon(QColor(200, 120, 0), skew, false)},
        {F::GCDeviation, QT_TR_NOOP("GC Deviation (G-C)/(G+C)"), graphIcon(QColor(200, 0, 60), skew, false)},
        {F::DinucleotideRelativeAbundance, QT_TR_NOOP("Dinucleotide Relative Abundance"),
         graphIcon(QColor(120, 60, 190), spikes, false)},
        {F::KarlinSignatureDifference, QT_TR_NOOP("Karlin Signature Difference"),
         graphIcon(QColor(90, 90, 90), spikes, false)},
        {F::DensityOfFeatures, QT_TR_NOOP("Density of Features"), graphIcon(QColor(150, 80, 0), steps, false)},
    };
    for (const auto& graph : graphs)
        factories.push_back(std::make_unique<GraphAlgorithmFactoryImpl>(graph.type, tr(graph.name), graph.icon));
}

BuiltInGraphsFactory::~BuiltInGraphsFactory() = default;

std::vector<GraphAlgorithmFactoryImpl*> BuiltInGraphsFactory::getFactories() const
{
    std::vector<GraphAlgorithmFactoryImpl*> result;
    // getFactories gives borrowed pointers in the same order; the caller must not delete them.
    result.reserve(factories.size());
    for (const auto& factory : factories)
        result.push_back(factory.get());
    return result;
}
