#pragma once

#include <QObject>
#include <QRect>
#include <QString>

class Feature;
class FeatureTableView;

// The tool tip of the feature table: over column 0 of a feature row, the feature's qualifiers as
// QualifiersTip writes them.
class FeatureListTip : public QObject {
    Q_OBJECT
public:
    // Watches the tool-tip events of the view's viewport.
    explicit FeatureListTip(FeatureTableView* view);

    static QString tipText(const Feature* feature);
    // The tip for a point of the viewport and the area it stays for; an empty text where no tip
    // is shown.
    QString tipAt(const QPoint& pos, QRect* area) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FeatureTableView* view;
};
