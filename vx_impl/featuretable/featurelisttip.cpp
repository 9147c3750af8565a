/*
 * Supplies the feature table's tool tips by filtering tool-tip events on the view's viewport.
 * eventFilter asks tipAt for the text and screen area under the pointer. tipAt finds the feature
 * row and its column 0 cell there and takes the text from QualifiersTip. The tip stays up while
 * the pointer remains inside that cell.
 */
#include "featurelisttip.h"

#include "featurerefftitem.h"
#include "featuretableview.h"

#include <vx_impl/model/qualifierstip.h>

#include <openapi/feature.h>

#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>

// Parented to the view, so it is deleted along with it.
FeatureListTip::FeatureListTip(FeatureTableView* view) : QObject(view), view(view)
{
    view->viewport()->installEventFilter(this);
}

QString FeatureListTip::tipText(const Feature* feature)
{
    return QualifiersTip::text(feature);
}

QString FeatureListTip::tipAt(const QPoint& pos, QRect* area) const
{
    const FTItem* row = FTItem::cast(view->itemAt(pos));
    // Only column 0 of a feature row gets a tip. Group and qualifier rows and all other columns
    // return an empty text and leave area unset.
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
    // The event is consumed either way, so it does not reach the viewport. An empty text also
    // hides any tip still showing.
    return true;
}
