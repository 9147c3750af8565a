#include "pluginicon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

QIcon pluginIcon()
{
    static const QIcon icon = [] {
        // A jigsaw piece: a square with a knob on top and one on the right.
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(30, 70, 120), 1));
        p.setBrush(QColor(90, 150, 220));
        QPainterPath piece;
        piece.addRect(1.5, 4.5, 10, 10);
        piece.addEllipse(QPointF(6.5, 3.5), 2.5, 2.5);
        piece.addEllipse(QPointF(12.5, 9.5), 2.5, 2.5);
        p.drawPath(piece.simplified());
        return QIcon(pixmap);
    }();
    return icon;
}
