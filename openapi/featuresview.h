#pragma once

#include "vx_openapi_global.h"

#include <QList>
#include <QObject>
// Complete, so that receivers can connect to si_onPopupMenuBuild without further includes.
#include <QMenu>

class FeatureQualifier;
class FeatureRef;
class Group;

// The workspace's feature table.
class VX_OPENAPI_EXPORT FeaturesView : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(FeaturesView)
public:
    // One row of the table: a group, a feature reference or a qualifier. The row does not own
    // the object it stands for; the table owns the rows.
    class VX_OPENAPI_EXPORT Item {
    public:
        enum ItemType { GROUP = 0, FEATURE_REF = 1, QUALIFIER = 2 };

        explicit Item(Group* group) : itemType(GROUP), itemData(group) {}
        explicit Item(FeatureRef* ref) : itemType(FEATURE_REF), itemData(ref) {}
        explicit Item(FeatureQualifier* qualifier) : itemType(QUALIFIER), itemData(qualifier) {}
        Item(const Item&) = default;
        Item& operator=(const Item&) = default;
        virtual ~Item() = default;

        // The row above this one; null at the top level.
        virtual Item* getParentItem() const = 0;
        virtual bool isGroupItem() const;
        virtual bool isFeatureRefItem() const;
        virtual bool isQualifierItem() const;
        // A group row's own group; any other row belongs to the group of the row above it.
        // Null for a row without a group row above it.
        virtual Group* getGroup() const;

        // One of ItemType.
        int itemType;
        // The Group*, FeatureRef* or FeatureQualifier* that itemType names.
        void* itemData;
    };

    explicit FeaturesView(QObject* parent = nullptr) : QObject(parent) {}

    QObject* qObject() { return this; }

    // The table's current row as the one element, empty when there is none. The rows stay the
    // table's.
    virtual QList<Item*> getSelectedItems() const = 0;

signals:
    // Emitted while the table builds its context menu, before it is shown: receivers add entries.
    void si_onPopupMenuBuild(QMenu* menu);
};
