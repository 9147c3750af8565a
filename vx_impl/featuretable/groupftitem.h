#pragma once

#include "ftitem.h"

class FeatureProperties;

// A document row (the document's root group) or a group row. A group row builds its whole subtree
// when it is made: one row per subgroup, then one feature row per reference, sorted as the table is.
//
// Its column-0 text is cached until invalidate(). Whether it shows anything (hasVisibleContent:
// it has no children, a child group shows something, or a child feature's key is visible) is
// computed for the whole subtree when it is built and afterwards only when the row is drawn after
// an invalidate(); a change marks the parent instead of recomputing the tree.
class GroupFTItem : public FTItem {
public:
    // A detached row for group with its subtree; the table inserts it. Every row made is
    // registered with the table.
    GroupFTItem(FeatureTableView* table, Group* group);

    QVariant data(int column, int role) const override;
    int compare(const FTItem& other, int column, bool ascending) const override;
    Group* getGroup() const override;

    bool isDocumentRow() const;
    // Recomputes hasVisibleContent: first of every child group when recurseDown; when the flag
    // changed, the parent is marked for recomputation, and recomputed too when propagateUp.
    void updateVisibility(bool recurseDown, bool propagateUp) const;
    // The text is recomputed and the visibility flag rechecked the next time they are asked for.
    void invalidate();
    // The flag, brought up to date first when the row is marked.
    bool showsVisibleContent() const;

private:
    void buildChildren(FeatureTableView* table);
    QString computeText() const;
    // The flag from the children's flags and keys as they are now.
    bool contentVisible(FeatureProperties* properties) const;

    // The computed column-0 text; empty while it is still to be computed.
    mutable QString cachedText;
    mutable bool hasVisibleContent = true;
    mutable bool needsUpdate = false;
};
