/*
 * Paints the feature table's command icons with QPainter onto transparent 16 by 16 pixmaps. A
 * switch picks one picture per FeatureTableIcon value. featureTableIcon wraps the pixmap painted
 * on that call in a QIcon. drawPage and drawTable are shared by the cases that show a page or a
 * table.
 */
#include "featuretableicons.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace {

// Dark grey used for outlines.
const QColor kInk(60, 60, 60);

// A white page with grey text lines every 2 pixels from 3 below its top. A page at top 0.5 with
// height 13 gets lines at 3.5, 5.5, 7.5, 9.5 and 11.5.
void drawPage(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    for (qreal y = r.top() + 3; y < r.bottom() - 1; y += 2)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

// A small table of three columns and three rows.
void drawTable(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    // Edges at .5 put 1-pixel lines on pixel centres, so antialiasing keeps them sharp.
    p.drawRect(QRectF(0.5, 1.5, 11, 10));
    p.setBrush(QColor(180, 200, 230));
    // A shaded header row, then two column lines and one row line drawn over the body.
    p.drawRect(QRectF(0.5, 1.5, 11, 3));
    p.drawLine(QPointF(4.5, 1.5), QPointF(4.5, 11.5));
    p.drawLine(QPointF(8.5, 1.5), QPointF(8.5, 11.5));
    p.drawLine(QPointF(0.5, 8), QPointF(11.5, 8));
}

QPixmap paint(FeatureTableIcon which)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (which) {
    case FeatureTableIcon::Unload:
        // A page with an arrow pointing out of it.
        drawPage(p, QRectF(1.5, 0.5, 9, 13));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 120, 200));
        // The arrow's shaft runs from x 7 to 11, and its head reaches the right edge at x 16.
        p.drawPolygon(QPolygonF({QPointF(7, 7), QPointF(11, 7), QPointF(11, 4), QPointF(16, 9.5), QPointF(11, 15),
                                 QPointF(11, 12), QPointF(7, 12)}));
        break;
    case FeatureTableIcon::Delete:
        // A thick red cross with round ends.
        p.setPen(QPen(QColor(210, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 3), QPointF(13, 13));
        p.drawLine(QPointF(13, 3), QPointF(3, 13));
        break;
    case FeatureTableIcon::Properties:
        // A window with a title bar and a list.
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.5, 1.5, 15, 13));
        p.setBrush(QColor(40, 80, 160));
        p.drawRect(QRectF(0.5, 1.5, 15, 3));
        p.setPen(QPen(kInk, 1));
        // Three list lines at y 7, 10 and 13, each with a dot before it as a bullet.
        for (int y = 7; y <= 13; y += 3) {
            p.drawPoint(QPointF(3, y));
            p.drawLine(QPointF(5, y), QPointF(13, y));
        }
        break;
    case FeatureTableIcon::AddColumn:
    case FeatureTableIcon::RemoveColumn:
        drawTable(p);
        p.setPen(Qt::NoPen);
        // A horizontal bar centred near x 12.5. For AddColumn a vertical bar crosses it to make a
        // green plus; RemoveColumn keeps only the red minus.
        p.setBrush(which == FeatureTableIcon::AddColumn ? QColor(0, 140, 60) : QColor(210, 30, 30));
        p.drawRect(QRectF(9, 12, 7, 2));
        if (which == FeatureTableIcon::AddColumn)
            p.drawRect(QRectF(11.5, 9.5, 2, 7));
        break;
    case FeatureTableIcon::CopyLocation:
        // Two overlapping pages, the second drawn over the first.
        drawPage(p, QRectF(0.5, 0.5, 9, 11));
        drawPage(p, QRectF(5.5, 4.5, 9, 11));
        break;
    case FeatureTableIcon::Save:
        // A floppy disk in front of a page.
        drawPage(p, QRectF(5.5, 0.5, 10, 12));
        p.setPen(QPen(QColor(20, 30, 80), 1));
        p.setBrush(QColor(50, 70, 160));
        // The disk body, then a grey shutter at its top and a white label at its bottom.
        p.drawRect(QRectF(0.5, 5.5, 10, 10));
        p.setBrush(QColor(220, 220, 220));
        p.drawRect(QRectF(2.5, 5.5, 6, 3.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 11, 6, 4.5));
        break;
    }
    return pixmap;
}

} // namespace

QIcon featureTableIcon(FeatureTableIcon which)
{
    return QIcon(paint(which));
}
