#pragma once

#include <openapi/cfdproviders.h>
#include <openapi/graphalgorithm.h>

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Chart;
class GraphRangeWidgetBase;
class QLineEdit;

// Turns the stretches where a chart's graph takes values in a range into regions for the
// create-features dialog. The form (GraphRangeWidgetBase) gives the stretch to examine and the lowest
// and highest value, preset with the chart's minimum and maximum. validate() checks the form when
// the user presses Create; getLocations() computes the graph again over the chosen stretch with the
// chart's window and step and gives one direct-strand region per run of windows in range, from the
// centre of the run's first window to the centre of the first window after it, series after series.
//
// A whole genome at a small window makes millions of windows and may make more features than anyone
// wants: above maxQuietWindows the user is asked before the computation, above maxQuietFeatures before
// the regions are handed over. The computation goes in pieces under a progress dialog with Cancel.
//
// Lives for one run of the chart's command; the chart and the form stay theirs.
class GraphRangeContentProvider : public CFDLocationProvider {
public:
    static constexpr qint64 maxQuietWindows = 1000000;
    static constexpr qint64 maxQuietFeatures = 100000;
    // Windows computed per call of the algorithm; between calls the progress dialog hears Cancel.
    static constexpr int windowsPerPiece = 1 << 16;

    // Told how many of the windows are done; false cancels.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    explicit GraphRangeContentProvider(Chart* chart);

    // Keeps the form, gives its value edits number validators and presets them with the chart's
    // minimum and maximum.
    void setForm(GraphRangeWidgetBase* form);

    bool validate() override;
    bool getLocations(std::vector<CFDRegion>& regions) override;

    // Replaces the progress dialog (tests).
    void setProgress(Progress progress) { progressOverride = std::move(progress); }

    // The windows of the chart's computation over [from, to): the stretch widened by half a window
    // on each side, window starts on multiples of the step, inside a sequence of seqLength bases.
    // Nothing when no whole window fits.
    static std::optional<WindowParams> windowsFor(qint64 from, qint64 to, qint64 seqLength, int windowSize,
                                                  int step);
    // Computes algorithm over params piece by piece and appends the regions of the runs of windows with
    // lo <= value <= hi, series after series, each kept inside [from, to). False when the algorithm
    // gives no series or progress cancels; nothing is appended then.
    static bool scan(GraphAlgorithm& algorithm, const WindowParams& params, float lo, float hi, qint64 from,
                     qint64 to, const Progress& progress, std::vector<CFDRegion>& regions,
                     int piece = windowsPerPiece);

private:
    struct Stretch {
        qint64 from = 0;
        qint64 to = 0;
    };
    std::optional<Stretch> chosenStretch() const;
    std::optional<WindowParams> chosenWindows() const;
    // The value in the edit; the chart's exact value while the edit still shows its preset text.
    std::optional<float> readBound(const QLineEdit* edit, const QString& preset, float exact) const;
    bool refuse(QWidget* field, const char* textId) const;

    Chart* chart;
    GraphRangeWidgetBase* form = nullptr;
    QString presetMin;
    QString presetMax;
    Progress progressOverride;
};
