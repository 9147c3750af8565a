/*
 * Turns the user's choices in the range form into feature regions, and setForm must come first,
 * since validate and getLocations read the form and its preset texts. validate refuses a missing
 * selection and bounds that are not numbers or lie outside the chart's range, and it may ask about
 * many windows. getLocations derives the stretch and windows again, runs scan over them under a
 * progress callback, and hands the regions over only after an optional question about their
 * number. windowsFor and scan are static and take everything as arguments, so they work without a
 * chart or form.
 */
#include "graphrangecontentprovider.h"

#include "chart.h"
#include "graphrangewidgetbase.h"

#include <vx_impl/widgets/prompts.h>

#include <openapi/selection.h>
#include <openapi/sequence.h>
#include <openapi/workspace.h>

#include <QCoreApplication>
#include <QDoubleValidator>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressDialog>
#include <QRadioButton>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace {

QString chartText(const char* id)
{
    return QCoreApplication::translate("Chart", id);
}

qint64 sequenceLength(Workspace* workspace)
{
    // A missing workspace or sequence gives length zero, which later makes chosenStretch and
    // windowsFor return nothing.
    const Sequence* sequence = workspace != nullptr ? workspace->getSequence() : nullptr;
    return sequence != nullptr ? sequence->getLength() : 0;
}

} // namespace

GraphRangeContentProvider::GraphRangeContentProvider(Chart* chart)
    : chart(chart)
{
}

void GraphRangeContentProvider::setForm(GraphRangeWidgetBase* newForm)
{
    form = newForm;
    // The validators are children of the form, so they are deleted with it.
    form->maxLE->setValidator(new QDoubleValidator(form));
    form->minLE->setValidator(new QDoubleValidator(form));
    // The preset texts are kept so that readBound can tell an untouched edit from an edited one.
    presetMin = QString::number(chart->getMinimum(), 'f', 6);
    presetMax = QString::number(chart->getMaximum(), 'f', 6);
    form->minLE->setText(presetMin);
    form->maxLE->setText(presetMax);
}

// Six decimals of a value need not read back as the same single-precision number: a preset bound
// taken literally could lie just inside the chart's range (dropping the windows at the extreme) or
// just outside it (refusing the dialog's own proposal). An untouched edit therefore stands for the
// chart's exact value.
std::optional<float> GraphRangeContentProvider::readBound(const QLineEdit* edit, const QString& preset,
                                                          float exact) const
{
    if (edit->text() == preset)
        return exact;
    bool ok = false;
    const float value = edit->text().toFloat(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool GraphRangeContentProvider::refuse(QWidget* field, const char* textId) const
{
    field->setFocus();
    // It always returns false, so validate can return its result directly.
    Prompts::instance().showMessage(QMessageBox::Critical, form, chartText("error_gcp_caption"), chartText(textId));
    return false;
}

bool GraphRangeContentProvider::validate()
{
    Workspace* workspace = chart->getContext().workspace;
    const Selection* selection = workspace != nullptr ? workspace->getSelection() : nullptr;
    // The selection is checked first, so with no region selected the dialog refuses before looking
    // at the bounds.
    if (form->selectionRB->isChecked() && (selection == nullptr || !selection->hasRegion()))
        return refuse(form->selectionRB, "error_gcp_no_selection_text");
    const std::optional<float> lo = readBound(form->minLE, presetMin, chart->getMinimum());
    const std::optional<float> hi = readBound(form->maxLE, presetMax, chart->getMaximum());
    if (!lo || !hi)
        return refuse(form->maxLE, "error_gcp_range_text");
    // Each bound must lie within the chart's own minimum and maximum. The two bounds may be equal,
    // but a minimum above the maximum is refused at the minimum edit.
    if (*lo < chart->getMinimum())
        return refuse(form->minLE, "error_gcp_range_text");
    if (*hi > chart->getMaximum())
        return refuse(form->maxLE, "error_gcp_range_text");
    if (*lo > *hi)
        return refuse(form->minLE, "error_gcp_range_text");
    // When no windows can be derived, validate still passes, and getLocations later returns false
    // for the same case.
    const std::optional<WindowParams> windows = chosenWindows();
    // The user is asked only above maxQuietWindows, and the answer becomes validate's result.
    if (windows && windows->count > maxQuietWindows)
        return Prompts::instance().askYesNo(QMessageBox::Question, form, chartText("gcp_question_caption"),
                                            chartText("gcp_many_windows_%1_text").arg(windows->count));
    return true;
}

std::optional<GraphRangeContentProvider::Stretch> GraphRangeContentProvider::chosenStretch() const
{
    Workspace* workspace = chart->getContext().workspace;
    const qint64 length = sequenceLength(workspace);
    // With the whole-sequence button checked, neither branch runs and the stretch stays the whole
    // sequence.
    Stretch stretch{0, length};
    if (form->visibleRB->isChecked()) {
        stretch = {chart->getVisibleStart(), chart->getVisibleEnd()};
    } else if (form->selectionRB->isChecked()) {
        const Selection* selection = workspace != nullptr ? workspace->getSelection() : nullptr;
        if (selection == nullptr || !selection->hasRegion())
            return std::nullopt;
        stretch = {selection->getStart(), selection->getEnd()};
    }
    // The visible or selected ends may lie outside the sequence. Clamping keeps both within [0,
    // length], and an empty or reversed stretch gives nothing.
    stretch.from = std::clamp<qint64>(stretch.from, 0, length);
    stretch.to = std::clamp<qint64>(stretch.to, 0, length);
    if (stretch.from >= stretch.to)
        return std::nullopt;
    return stretch;
}

std::optional<WindowParams> GraphRangeContentProvider::chosenWindows() const
{
    const std::optional<Stretch> stretch = chosenStretch();
    if (!stretch)
        return std::nullopt;
    // A chart step below 1 is taken as 1.
    return windowsFor(stretch->from, stretch->to, sequenceLength(chart->getContext().workspace),
                      chart->getWindowSize(), std::max(1, chart->getStepValue()));
}

std::optional<WindowParams> GraphRangeContentProvider::windowsFor(qint64 from, qint64 to, qint64 seqLength,
                                                                  int windowSize, int step)
{
    if (seqLength <= 0)
        return std::nullopt;
    // Example: from 100, to 200, seqLength 1000, windowSize 50 and step 10 give half 25 and first
    // 75, rounded down to 70. Then last is min(220 + 10, 1000) = 230 and count is (230 - 50 - 70)
    // / 10 + 1 = 12. The window starts run from 70 to 180, and their centres, 95 to 205, cover the
    // stretch.
    step = std::max(step, 1);
    const qint64 window = std::clamp<qint64>(windowSize, 1, seqLength);
    const qint64 half = window / 2;
    qint64 first = from - half;
    // A start before the sequence is moved to 0; any other start is rounded down to a multiple of
    // the step.
    first = first <= 0 ? 0 : first / step * step;
    // The end is capped at the sequence length rounded down to a step, so no window runs off the
    // sequence.
    const qint64 last = std::min((to + half) / step * step + step, seqLength / step * step);
    const qint64 count = last - window - first >= 0 ? (last - window - first) / step + 1 : 0;
    // WindowParams holds 32-bit counts, so a count that does not fit is refused rather than cut.
    if (count <= 0 || count > INT_MAX)
        return std::nullopt;
    WindowParams params;
    params.start = qint32(first);
    params.windowSize = qint32(window);
    params.step = step;
    params.count = qint32(count);
    return params;
}

bool GraphRangeContentProvider::scan(GraphAlgorithm& algorithm, const WindowParams& params, float lo, float hi,
                                     qint64 from, qint64 to, const Progress& progress,
                                     std::vector<CFDRegion>& regions, int piece)
{
    const qint64 count = params.count;
    if (count <= 0 || params.step <= 0)
        return false;
    piece = std::max(piece, 1);
    struct Runs {
        bool open = false;
        qint64 start = 0;
        std::vector<CFDRegion> regions;
    };
    std::vector<Runs> runs;
    // centre(i) is the middle of window i of the whole layout; for example, start 0, window 10 and
    // step 5 give centres 5, 10, 15.
    const auto centre = [&](qint64 i) { return params.start + i * params.step + params.windowSize / 2; };
    // A run can start before the stretch (the first window reaches half a window in front of it) and
    // the last one ends a step after the last centre, which may lie past the stretch and the sequence.
    const auto close = [&](Runs& run, qint64 end) {
        const qint64 s = std::clamp(run.start, from, to);
        const qint64 e = std::clamp(end, from, to);
        if (s < e)
            run.regions.push_back(CFDRegion{qint32(s), qint32(e), 0});
        run.open = false;
    };

    // Each piece is a separate calculate call over at most piece windows, continuing where the
    // last piece stopped.
    for (qint64 done = 0; done < count; done += piece) {
        // Progress is asked before each piece, and a false answer stops the scan with nothing
        // appended to regions.
        if (progress && !progress(done, count))
            return false;
        const qint64 n = std::min<qint64>(piece, count - done);
        const WindowParams part{qint32(params.start + done * params.step), params.windowSize, params.step,
                                qint32(n)};
        std::vector<GraphData*> made;
        algorithm.calculate(part, made);
        // The unique_ptr vector takes ownership of the series returned, so they are deleted when
        // the piece is done.
        const std::vector<std::unique_ptr<GraphData>> series(made.begin(), made.end());
        // The first piece fixes the number of series, and later pieces are read only for that many
        // series.
        if (done == 0) {
            if (series.empty())
                return false;
            runs.resize(series.size());
        }
        for (std::size_t k = 0; k < std::min(series.size(), runs.size()); ++k) {
            Runs& run = runs[k];
            const std::vector<float>& values = series[k]->values;
            const qint64 available = std::min<qint64>(n, qint64(values.size()));
            // Example: with centres 5, 10, 15, 20 and values out, in, in, out, a run opens at
            // centre 10 and closes at centre 20. This gives the region [10, 20), clamped to the
            // stretch.
            for (qint64 i = 0; i < n; ++i) {
                const float v = i < available ? values[std::size_t(i)] : lo - 1;
                const bool inside = lo <= v && v <= hi;
                if (inside && !run.open) {
                    run.open = true;
                    // A single window has no centre-to-centre spacing: its region is the window.
                    run.start = count == 1 ? params.start : centre(done + i);
                } else if (!inside && run.open) {
                    close(run, centre(done + i));
                }
            }
        }
    }
    // The answer to the final report of count out of count is ignored, so a cancel at this point
    // no longer drops the regions.
    if (progress)
        progress(count, count);
    for (Runs& run : runs) {
        // A run still open at the end closes at the centre one step past the last window, or at
        // the window's end when there is only one window.
        if (run.open)
            close(run, count == 1 ? params.start + params.windowSize : centre(count));
        regions.insert(regions.end(), run.regions.begin(), run.regions.end());
    }
    return true;
}

bool GraphRangeContentProvider::getLocations(std::vector<CFDRegion>& out)
{
    GraphAlgorithm* algorithm = chart->getAlgorithm();
    const std::optional<Stretch> stretch = chosenStretch();
    const std::optional<WindowParams> windows = chosenWindows();
    const std::optional<float> lo = readBound(form->minLE, presetMin, chart->getMinimum());
    const std::optional<float> hi = readBound(form->maxLE, presetMax, chart->getMaximum());
    if (algorithm == nullptr || !stretch || !windows || !lo || !hi)
        return false;

    Workspace* workspace = chart->getContext().workspace;
    QWidget* parent = workspace != nullptr ? workspace->getMainWindow() : nullptr;
    std::unique_ptr<QProgressDialog> dialog;
    // A callback set with setProgress replaces the dialog entirely, so the scan then runs without
    // widgets.
    Progress progress = progressOverride;
    if (!progress) {
        dialog = std::make_unique<QProgressDialog>(parent);
        dialog->setObjectName(QStringLiteral("graph_range_progress"));
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setMinimumDuration(300);
        // Without auto reset and auto close, the dialog stays up when its value reaches the
        // maximum, until it is destroyed below.
        dialog->setAutoReset(false);
        dialog->setAutoClose(false);
        dialog->setLabelText(chartText("gcp_progress_text"));
        dialog->setRange(0, windows->count);
        // The callback refers to dialog, which stays alive until the reset after scan.
        progress = [&dialog](qint64 done, qint64) {
            dialog->setValue(int(done));
            // Processing events lets a click on Cancel arrive between pieces.
            QCoreApplication::processEvents();
            return !dialog->wasCanceled();
        };
    }
    std::vector<CFDRegion> regions;
    const bool done = scan(*algorithm, *windows, *lo, *hi, stretch->from, stretch->to, progress, regions);
    // The progress dialog is gone before the question about many features is asked.
    dialog.reset();
    if (!done)
        return false;
    // Declining the question discards every region and returns false.
    if (qint64(regions.size()) > maxQuietFeatures &&
        !Prompts::instance().askYesNo(QMessageBox::Question, parent, chartText("gcp_question_caption"),
                                      chartText("gcp_many_features_%1_text").arg(regions.size())))
        return false;
    // Regions reach out only after every check has passed.
    out.insert(out.end(), regions.begin(), regions.end());
    return true;
}

// The command behind the chart's features-from-range entry.
void Chart::sl_createFeaturesFromRange()
{
    Workspace* workspace = context.workspace;
    if (workspace == nullptr || algorithm == nullptr)
        return;
    GraphRangeContentProvider provider(this);
    // The dialog takes the form over and deletes it.
    auto* form = new GraphRangeWidgetBase(nullptr, "graphRangeBG");
    // setForm runs before the dialog, so the form already shows the chart's minimum and maximum.
    provider.setForm(form);
    workspace->runCreateLocatedFeaturesDialog(form, &provider, algorithm->getName(), QStringLiteral("graph_range"));
}
