/*
 * Draws the "Quiller graph" from the eei values of ORF features. GA_Quiller gathers every ORF
 * location, in every document, that meets the range of the graph's windows, together with its
 * value. layOutOrfTracks then lays these intervals onto as many graph tracks as their overlaps
 * require, one value per window. The factory hands out these graphs, keeps weak pointers to them,
 * and refreshGraphs asks the live ones to recompute, as the plug-in does after a run.
 */
#include "quillergraph.h"

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/featurequalifier.h>
#include <openapi/workspace.h>

#include <QPixmap>

#include <algorithm>
#include <queue>

namespace qlx::quillix {

namespace {

// 16 x 16, 8 colours: three bars of different heights over a base line.
const char* const graphIcon[] = {
    "16 16 8 1",
    ". c None",
    "a c #000000",
    "b c #C00000",
    "c c #E03030",
    "d c #F07070",
    "e c #F0B0B0",
    "f c #808080",
    "g c #FFFFFF",
    "................",
    "................",
    "..........bb....",
    "..........bc....",
    "..........bc....",
    "......bb..bc....",
    "......bc..bc....",
    "......bc..bc....",
    "......bc..bd....",
    "..bb..bc..bd....",
    "..bc..bd..bd....",
    "..bd..bd..be....",
    "..be..be..be....",
    "..be..be..be....",
    ".aaaaaaaaaaaaaa.",
    "..f..f..f..f..f.",
};

// A track being filled and the end of the last interval placed on it; a fresh track has end 0.
struct Track {
    GraphData* data;
    quint32 end;
};

struct LaterEnd {
    // Reversing the order makes the priority queue's top the track that ends earliest.
    bool operator()(const Track& a, const Track& b) const { return a.end > b.end; }
};

} // namespace

std::vector<GraphData*> layOutOrfTracks(std::vector<OrfInterval> intervals, const WindowParams& params)
{
    std::sort(intervals.begin(), intervals.end(), [](const OrfInterval& a, const OrfInterval& b) {
        return a.value < b.value || (a.value == b.value && a.start < b.start);
    });
    // Equal values that overlap or touch become one interval.
    std::vector<OrfInterval> merged;
    // For example, value 0.5 on 10–20 and on 20–40 becomes one interval 10–40, while 0.6 on 15–30
    // stays separate and later opens a track of its own.
    for (const OrfInterval& next : intervals) {
        if (!merged.empty() && merged.back().value == next.value && next.start <= merged.back().end)
            merged.back().end = std::max(merged.back().end, next.end);
        else
            merged.push_back(next);
    }
    std::sort(merged.begin(), merged.end(),
              [](const OrfInterval& a, const OrfInterval& b) { return a.start < b.start; });

    const qint64 step = std::max<qint64>(params.step, 1);
    const qint64 count = std::max<qint64>(params.count, 0);
    const auto newTrack = [&params] {
        return Track{new GraphData(params.count, QColor(Qt::red), QStringLiteral("Quiller"), 0), 0};
    };
    std::priority_queue<Track, std::vector<Track>, LaterEnd> tracks;
    tracks.push(newTrack());
    for (const OrfInterval& interval : merged) {
        const qint64 length = qint64(interval.end) - qint64(interval.start);
        // Intervals shorter than two steps draw nothing.
        if (length < 2 * step)
            continue;
        Track track;
        // The earliest-ending track is reused only if this interval starts strictly after its end;
        // otherwise a new track opens, so touching intervals never share a track.
        if (interval.start > tracks.top().end) {
            track = tracks.top();
            tracks.pop();
        } else {
            track = newTrack();
        }
        // The first window that starts at or after the interval's start.
        const qint64 offset = qint64(interval.start) - qint64(params.start);
        // Windows from 100 with step 10 and an interval 125–185 give offset 25 and first window
        // (25 + 9) / 10 = 3; the interval spans 60 / 10 = 6 windows, so windows 3 to 8 are filled,
        // capped at count.
        const qint64 first = offset <= 0 ? 0 : (offset + step - 1) / step;
        const qint64 last = std::min(count, first + length / step);
        for (qint64 i = first; i < last; ++i)
            track.data->values[static_cast<std::size_t>(i)] = interval.value;
        track.end = interval.end;
        tracks.push(track);
    }
    std::vector<GraphData*> result;
    // Every track is returned in order of its last end, including the first one even when no
    // interval was placed on it.
    while (!tracks.empty()) {
        result.push_back(tracks.top().data);
        tracks.pop();
    }
    return result;
}

GA_Quiller::GA_Quiller(QObject* parent, Workspace* workspace, const QString& detailsText)
    : GraphAlgorithm(parent, workspace, QStringLiteral("Quiller graph"), QString(), detailsText)
{
}

void GA_Quiller::calculate(const WindowParams& params, std::vector<GraphData*>& result)
{
    const qint64 rangeStart = std::max<qint64>(params.start, 0);
    // This is the end of the last window: start 0, window 100 and 11 windows of step 50 give 0 +
    // 100 + 10 × 50 = 600.
    const qint64 rangeEnd = qint64(params.start) + params.windowSize + qint64(std::max(params.count - 1, 0)) * params.step;
    std::vector<OrfInterval> intervals;
    for (Document* document : workspace->getDocuments()) {
        for (Feature* feature : document->getFeatures()) {
            if (feature->getKey() != QLatin1String("ORF"))
                continue;
            const FeatureQualifier* eei = feature->findQualifier(QStringLiteral("eei"));
            if (eei == nullptr)
                continue;
            bool ok = false;
            // A value that doesn't parse draws as 0 rather than dropping the ORF.
            float value = eei->getValue().trimmed().toFloat(&ok);
            if (!ok)
                value = 0.0f;
            for (const FeatureLocation* location : feature->getLocations()) {
                // Locations wholly outside the range are skipped and the rest are clipped to it,
                // so each interval fits the windows.
                if (location->getEnd() < rangeStart || location->getStart() > rangeEnd)
                    continue;
                intervals.push_back({static_cast<quint32>(std::max<qint64>(location->getStart(), rangeStart)),
                                     static_cast<quint32>(std::min<qint64>(location->getEnd(), rangeEnd)), value});
            }
        }
    }
    std::vector<GraphData*> tracks = layOutOrfTracks(std::move(intervals), params);
    // The tracks are added after whatever result already holds.
    result.insert(result.end(), tracks.begin(), tracks.end());
}

QuillerGraphAlgorithmFactory::QuillerGraphAlgorithmFactory() : name(QStringLiteral("Quiller")) {}

const QIcon& QuillerGraphAlgorithmFactory::getIcon() const
{
    // Built on first request and kept.
    if (icon.isNull())
        icon = QIcon(QPixmap(graphIcon));
    return icon;
}

GraphAlgorithm* QuillerGraphAlgorithmFactory::createGraphAlgorithm(Workspace* workspace, QObject* parent)
{
    // A QPointer turns null when its graph is destroyed; those entries are dropped before a new
    // one is added.
    std::erase_if(graphs, [](const QPointer<GA_Quiller>& graph) { return graph.isNull(); });
    auto* graph = new GA_Quiller(parent, workspace, name);
    graphs.emplace_back(graph);
    return graph;
}

void QuillerGraphAlgorithmFactory::refreshGraphs()
{
    for (const QPointer<GA_Quiller>& graph : graphs) {
        if (!graph.isNull())
            emit graph->si_graphsChanged();
    }
}

} // namespace qlx::quillix
