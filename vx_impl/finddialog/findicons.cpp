/*
 * Paints the find dialog's small icons with QPainter onto transparent 16 by 16 pixmaps and wraps
 * each one in a QIcon. Each call to findIcon paints a fresh pixmap.
 */
#include "findicons.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace {

QPixmap paint(FindIcon which)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 40, 40);
    switch (which) {
    case FindIcon::Window:
        p.setPen(QPen(ink, 2));
        p.setBrush(QColor(200, 225, 255));
        p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
        p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 10), QPointF(14, 14));
        break;
    case FindIcon::Direct:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 110, 200));
        // The arrow points right, with its tip at (15, 8). The complement arrow below is the same
        // outline mirrored about x = 8, with each x replaced by 16 - x.
        p.drawPolygon(QPolygon({QPoint(1, 6), QPoint(8, 6), QPoint(8, 2), QPoint(15, 8), QPoint(8, 14),
                                QPoint(8, 10), QPoint(1, 10)}));
        break;
    case FindIcon::Complement:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 60, 0));
        p.drawPolygon(QPolygon({QPoint(15, 6), QPoint(8, 6), QPoint(8, 2), QPoint(1, 8), QPoint(8, 14),
                                QPoint(8, 10), QPoint(15, 10)}));
        break;
    }
    return pixmap;
}

} // namespace

QIcon findIcon(FindIcon which)
{
    return QIcon(paint(which));
}
