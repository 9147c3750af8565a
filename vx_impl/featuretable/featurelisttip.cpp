#include "featurelisttip.h"

#include "featurerefftitem.h"
#include "featuretableview.h"

#include <openapi/feature.h>
#include <openapi/featurequalifier.h>

#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>

FeatureListTip::FeatureListTip(FeatureTableView* view) : QObject(view), view(view)
{
    view->viewport()->installEventFilter(this);
}

QString FeatureListTip::tipText(const Feature* feature)
{
    QString text = QStringLiteral("<nobr>");
    bool first = true;
    for (const FeatureQualifier* q : feature->getQualifiers()) {
        if (!first)
            text += QStringLiteral("<br>");
        first = false;
        QString value = q->getValue();
        if (value.size() > maxValueLength)
            value = value.left(maxValueLength) + QStringLiteral(" ...");
        text += QStringLiteral("<b>") + q->getName().toHtmlEscaped() + QStringLiteral("</b> = ") + value.toHtmlEscaped();
    }
    return text + QStringLiteral("</nobr>");
}

QString FeatureListTip::tipAt(const QPoint& pos, QRect* area) const
{
    const FTItem* row = FTItem::cast(view->itemAt(pos));
    if (row == nullptr || row->type() != FTItem::FeatureRefRowType || view->header()->logicalIndexAt(pos.x()) != 0)
        return QString();
    const QRect rowRect = view->visualItemRect(row);
    *area = QRect(view->header()->sectionViewportPosition(0), rowRect.top(), view->header()->sectionSize(0),
                  rowRect.height());
    return tipText(static_cast<const FeatureRefFTItem*>(row)->getFeature());
}

bool FeatureListTip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || watched != view->viewport())
        return QObject::eventFilter(watched, event);
    auto* help = static_cast<QHelpEvent*>(event);
    QRect area;
    const QString text = tipAt(help->pos(), &area);
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), text, view->viewport(), area);
    }
    return true;
}
