#pragma once

#include "vx_openapi_global.h"

#include <QObject>

class Feature;

// The workspace's current selection: a region [start, end) with a strand and, independently,
// one selected feature. Only setting a region may clear the feature and only selecting a
// feature may clear the region. The implementation emits si_onSelectionChanged() on every change.
class VX_OPENAPI_EXPORT Selection : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(Selection)
public:
    explicit Selection(QObject* parent = nullptr) : QObject(parent) {}

    QObject* qObject() { return this; }

    virtual bool hasRegion() const = 0;
    virtual int getStart() const = 0;
    virtual int getEnd() const = 0;
    virtual void setRegion(int a, int b, bool complement, bool dropFeature) = 0;
    virtual void setStart(int start) = 0;
    virtual void setEnd(int end) = 0;
    virtual bool isComplement() const = 0;
    virtual void clearRegion() = 0;
    virtual bool hasFeature() const = 0;
    virtual Feature* getFeature() const = 0;
    virtual void setFeature(Feature* feature, bool clearRegion) = 0;
};
