#pragma once

#include "vx_openapi_global.h"

#include <QObject>
// Complete, so that receivers can connect to si_onPopupMenuBuild without further includes.
#include <QMenu>

class Feature;

// A sequence view of the workspace (the panoramic or the detailed view).
class VX_OPENAPI_EXPORT SequenceView : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(SequenceView)
public:
    explicit SequenceView(QObject* parent = nullptr) : QObject(parent) {}

    QObject* qObject() { return this; }

    virtual int getVisibleStart() const = 0;
    // One past the last visible position.
    virtual int getVisibleEnd() const = 0;
    // Scrolls to that location of the feature; without force nothing happens when it is
    // visible already.
    virtual void showFeature(Feature* feature, int locationIndex, bool force) = 0;

signals:
    // Emitted while the view builds its context menu, before it is shown: receivers add entries.
    void si_onPopupMenuBuild(QMenu* menu);
};
