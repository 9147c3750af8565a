/*
 * Counts, per window, the feature locations of each chosen key over the workspace's documents, and
 * keeps that count current. The constructor connects the workspace's document signals, each open
 * document's feature signals and the colour source. Those slots test whether a change can touch
 * the last result and, if so, restart a single-shot timer whose timeout emits si_graphsChanged.
 * calculate stores the stretch it covered in rangeStart and rangeEnd, and concernsGraph reads
 * these to filter later changes.
 */
#include "ga_densityoffeatures.h"

#include <vx_impl/featureedit/featureeditingservices.h>
#include <vx_impl/featuretable/selectfeaturekeysdialog.h>
#include <vx_impl/model/featurekeys.h>
#include <vx_impl/model/featureproperties.h>
#include <vx_impl/widgets/helpinterface.h>
#include <vx_impl/widgets/prompts.h>
#include <vx_impl/widgets/tracelog.h>

#include <util_dna/featuresource.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/workspace.h>

#include <QAction>
#include <QHash>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

// The key dialog opens its manual page through the workspace's feature-editing services.
class ServicesHelp : public HelpInterface {
public:
    explicit ServicesHelp(FeatureEditingServices* services) : services(services) {}
    void showHelp(const QString& topic) override
    {
        if (services != nullptr)
            services->showHelpTopic(topic);
    }

private:
    FeatureEditingServices* services;
};

// A 10 × 10 pixel square in the key's colour, outlined in the painter's default pen; it is the
// key's icon in the dialog list.
QIcon keySwatch(const QColor& color)
{
    QPixmap pixmap(10, 10);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.drawRect(0, 0, 9, 9);
    return QIcon(pixmap);
}

} // namespace

GA_DensityOfFeatures::GA_DensityOfFeatures(QObject* parent, Workspace* workspace, const QString& name,
                                           const QString& detailsText)
    : GraphAlgorithm(parent, workspace, name, tr("_features_suffix"), detailsText)
    , properties(nullptr)
{
    setObjectName(QStringLiteral("FeaturesDensity"));
    delayedUpdateTimer.setObjectName(QStringLiteral("featureDensityAlgDelayedUpdateTimer"));
    delayedUpdateTimer.setSingleShot(true);
    selectKeysAction = new QAction(tr("select_feature_keys_action"), this);
    selectKeysAction->setObjectName(QStringLiteral("actionSelectFeatureKeys"));
    connect(selectKeysAction, &QAction::triggered, this, &GA_DensityOfFeatures::sl_selectFeatureKeys);
    connect(&delayedUpdateTimer, &QTimer::timeout, this, &GA_DensityOfFeatures::sl_onDelayedUpdate);
    // Without a workspace, properties stays null and keyColor falls back to the graph's first
    // colour for every key.
    if (workspace == nullptr)
        return;
    connect(workspace, &Workspace::si_onDocumentAdded, this, &GA_DensityOfFeatures::sl_onDocumentAdded);
    connect(workspace, &Workspace::si_onDocumentRemoving, this, &GA_DensityOfFeatures::sl_onDocumentRemoving);
    if (FeatureEditingServices* services = FeatureEditingServices::of(workspace))
        properties = services->getFeatureProperties();
    if (properties != nullptr)
        connect(properties, &FeatureProperties::si_onColorChanged, this, &GA_DensityOfFeatures::sl_onColorChanged);
    // The file's own documents are there before any chart: without this the graph would never see
    // their edits.
    for (Document* document : workspace->getDocuments())
        connectDocument(document);
}

GA_DensityOfFeatures::~GA_DensityOfFeatures() = default;

void GA_DensityOfFeatures::onPopupMenuBuild(QMenu* menu)
{
    GraphAlgorithm::onPopupMenuBuild(menu);
    menu->addAction(selectKeysAction);
}

bool GA_DensityOfFeatures::allowsGraphColorOverride() const
{
    // The series take their keys' colours, so the user may not override them.
    return false;
}

QColor GA_DensityOfFeatures::keyColor(const QString& key) const
{
    return properties != nullptr ? properties->getColor(key) : getGraphColor(0);
}

// Each location marks where its run of windows begins and ends in a difference array; one prefix
// sum per key then gives the counts, so the cost is the number of locations plus the number of
// windows, however many windows a location spans.
void GA_DensityOfFeatures::calculate(const WindowParams& params, std::vector<GraphData*>& result)
{
    const qint64 start = params.start;
    const qint64 windowSize = params.windowSize;
    const qint64 step = params.step;
    const qint64 count = std::max(0, params.count);
    rangeStart = start;
    // One step past the end of the last window, which ends at start + (count - 1) × step +
    // windowSize.
    rangeEnd = start + count * step + windowSize;

    QHash<QString, int> seriesOfKey;
    std::vector<GraphData*> made;
    for (const QString& key : std::as_const(selectedKeys)) {
        seriesOfKey.insert(key, int(made.size()));
        made.push_back(new GraphData(int(count), keyColor(key), getName(), 0));
    }
    // The series are added to result before the early return, so a call with nothing to count
    // still gives one series per key, left as constructed.
    result.insert(result.end(), made.begin(), made.end());
    if (made.empty() || count == 0 || windowSize <= 0 || step <= 0 || workspace == nullptr)
        return;

    // One slot more than there are windows, so the decrement just after the last window, at index
    // count, stays in bounds.
    std::vector<std::vector<qint32>> marks(made.size(), std::vector<qint32>(std::size_t(count) + 1, 0));
    for (const Document* document : workspace->getDocuments()) {
        for (const Feature* feature : document->getFeatures()) {
            const auto found = seriesOfKey.constFind(feature->getKey());
            if (found == seriesOfKey.constEnd())
                continue;
            std::vector<qint32>& mark = marks[std::size_t(*found)];
            for (const FeatureLocation* location : feature->getLocations()) {
                const qint64 s = location->getStart() - start;
                const qint64 e = location->getEnd() - start;
                // Window i overlaps [s, e) when i * step < e and s < i * step + windowSize.
                const qint64 first = s < windowSize ? 0 : (s - windowSize) / step + 1;
                const qint64 last = std::min(count - 1, e <= 0 ? -1 : (e - 1) / step);
                if (first > last)
                    continue;
                ++mark[std::size_t(first)];
                --mark[std::size_t(last) + 1];
            }
        }
    }
    // The running sum of a key's marks at window i is the number of that key's locations whose run
    // includes i.
    for (std::size_t k = 0; k < made.size(); ++k) {
        qint32 running = 0;
        std::vector<float>& values = made[k]->values;
        for (std::size_t i = 0; i < values.size(); ++i) {
            running += marks[k][i];
            values[i] = float(running);
        }
    }
}

bool GA_DensityOfFeatures::selectInitialKeys()
{
    // Without documents there are no keys to offer, so an information box replaces the dialog. It
    // is parented to the main window when a workspace exists.
    if (workspace == nullptr || workspace->getDocuments().isEmpty()) {
        Prompts::instance().showMessage(QMessageBox::Information,
                                        workspace != nullptr ? workspace->getMainWindow() : nullptr,
                                        tr("unable_to_create_chart_caption"), tr("no_features_loaded_text"));
        return false;
    }
    sl_selectFeatureKeys();
    // A cancelled dialog leaves the keys as they were, empty on first use, so the answer is false.
    return !selectedKeys.isEmpty();
}

void GA_DensityOfFeatures::sl_selectFeatureKeys()
{
    const QStringList keys = workspace != nullptr ? collectFeatureKeys(workspace) : QStringList();
    // The help object lives on the stack for exactly as long as the modal dialog runs.
    ServicesHelp help(FeatureEditingServices::of(workspace));
    SelectFeatureKeysDialog dialog(&help, nullptr);
    for (const QString& key : keys) {
        auto* item = new QListWidgetItem(keySwatch(keyColor(key)), key, dialog.lbKeys);
        if (selectedKeys.contains(key))
            item->setSelected(true);
    }
    // Accepting replaces the chosen keys; the graph is asked to redraw whether or not the dialog
    // was accepted.
    if (Prompts::instance().execDialog(dialog) == QDialog::Accepted)
        selectedKeys = dialog.selectedKeys();
    emit si_graphsChanged();
}

void GA_DensityOfFeatures::connectDocument(Document* document)
{
    // A document that is not a FeatureSource sends no feature signals and is left unconnected.
    auto* source = qobject_cast<FeatureSource*>(document);
    if (source == nullptr)
        return;
    // UniqueConnection stops a second call for the same document from doubling each signal.
    connect(source, &FeatureSource::si_onFeatureAdded, this, &GA_DensityOfFeatures::sl_onFeatureAddedOrRemoving,
            Qt::UniqueConnection);
    connect(source, &FeatureSource::si_onFeatureRemoving, this, &GA_DensityOfFeatures::sl_onFeatureAddedOrRemoving,
            Qt::UniqueConnection);
    connect(source, &FeatureSource::si_onFeaturesAdded, this, &GA_DensityOfFeatures::sl_onFeaturesAddedOrRemoving,
            Qt::UniqueConnection);
    connect(source, &FeatureSource::si_onFeaturesRemoving, this,
            &GA_DensityOfFeatures::sl_onFeaturesAddedOrRemoving, Qt::UniqueConnection);
    connect(source, &FeatureSource::si_onFeatureModified, this, &GA_DensityOfFeatures::sl_onFeatureModified,
            Qt::UniqueConnection);
}

void GA_DensityOfFeatures::sl_onDocumentAdded(Document* document)
{
    if (document == nullptr)
        return;
    // The new document's features may lie in the counted stretch, so they are tested before its
    // signals are connected.
    sl_onFeaturesAddedOrRemoving(document->getFeatures());
    connectDocument(document);
}

void GA_DensityOfFeatures::sl_onDocumentRemoving(Document* document)
{
    if (document == nullptr)
        return;
    // The features are tested while the document is still there. Then every connection from it to
    // this object is dropped, the feature signals included.
    sl_onFeaturesAddedOrRemoving(document->getFeatures());
    disconnect(document, nullptr, this, nullptr);
}

// A location moved or a key changed: the old place or key may have counted, so a chosen key moved
// anywhere and any change of key recompute.
void GA_DensityOfFeatures::sl_onFeatureModified(const FeatureImpl::FeatureModificationInfo& info)
{
    using Info = FeatureImpl::FeatureModificationInfo;
    if (info.type == Info::KeyChanged ||
        (info.type == Info::LocationChanged && info.feature != nullptr &&
         selectedKeys.contains(info.feature->getKey())))
        scheduleUpdate();
}

bool GA_DensityOfFeatures::concernsGraph(const Feature* feature) const
{
    if (feature == nullptr || !selectedKeys.contains(feature->getKey()))
        return false;
    const FeatureLocationVector& locations = feature->getLocations();
    return std::any_of(locations.begin(), locations.end(), [this](const FeatureLocation* location) {
        // The bounds are inclusive, so a location that only touches either end of the last stretch
        // counts. Before the first computation both ends are 0.
        return location->getStart() <= rangeEnd && location->getEnd() >= rangeStart;
    });
}

void GA_DensityOfFeatures::sl_onFeaturesAddedOrRemoving(const FeatureVector& features)
{
    if (std::any_of(features.begin(), features.end(), [this](const Feature* f) { return concernsGraph(f); }))
        scheduleUpdate();
}

void GA_DensityOfFeatures::sl_onFeatureAddedOrRemoving(Feature* feature)
{
    if (concernsGraph(feature))
        scheduleUpdate();
}

void GA_DensityOfFeatures::sl_onColorChanged(const QString& key, QColor, QColor)
{
    // The two colours are not read: a chosen key needs only a redraw, in which keyColor gives the
    // new colour.
    if (selectedKeys.contains(key))
        scheduleUpdate();
}

void GA_DensityOfFeatures::scheduleUpdate()
{
    // Starting an active QTimer restarts it, so the 100 ms count from the latest change.
    delayedUpdateTimer.start(100);
}

void GA_DensityOfFeatures::sl_onDelayedUpdate()
{
    qCDebug(lcCharts, "FeatureDENs: delayedUpdate");
    emit si_graphsChanged();
}
