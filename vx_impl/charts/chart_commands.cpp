#include "chart.h"

#include "chartaction.h"
#include "chartexport.h"
#include "chartpropertiesdialog.h"
#include "setgraphcolordialog.h"

#include <vx_impl/widgets/prompts.h>
#include <vx_impl/widgets/sliderbar.h>

#include <openapi/graphalgorithm.h>
#include <openapi/settings.h>
#include <openapi/workspace.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <utility>

namespace {

const QString exportDirKey = QStringLiteral("/charts/export_dir");

void reportExportFailure(QWidget* parent, const QString& text)
{
    Prompts::instance().showMessage(QMessageBox::Critical, parent, QStringLiteral("error"), text,
                                    QStringLiteral("close"));
}

// Either text names the system's reason: a missing folder, no permission, a full disk.
QString exportFailureText(const QString& file, const ChartExport::WriteError& error)
{
    if (error.opening)
        return Chart::tr("cant_open_file_to_write_%1").arg(file) + QStringLiteral(" (") + error.text + QLatin1Char(')');
    return Chart::tr("cant_write_file_%1_%2").arg(file, error.text);
}

} // namespace

QString Chart::suggestedExportPath() const
{
    const Settings* settings = context.workspace != nullptr ? context.workspace->getSettings() : nullptr;
    const QString folder =
        settings != nullptr ? settings->getString(exportDirKey, QStringLiteral(".")) : QStringLiteral(".");
    const QString suffix = algorithm->buildExportFileNameSuffix();
    const QString base = context.buildExportFileName ? context.buildExportFileName(suffix)
                                                     : ChartExport::buildExportFileName(QFileInfo(), suffix);
    return ChartExport::suggestedPath(folder, base, visibleStart, visibleEnd);
}

QString Chart::askExportFile(const QString& filter, const QString& ending,
                             const std::function<QString(const QString&)>& complete)
{
    QString file = suggestedExportPath() + ending;
    do {
        file = Prompts::instance().getSaveFileName(this, QStringLiteral("Save"), file, filter);
        if (file.isEmpty())
            return file;
        if (complete)
            file = complete(file);
        if (Settings* settings = context.workspace != nullptr ? context.workspace->getSettings() : nullptr)
            settings->setString(exportDirKey, QFileInfo(file).path());
    } while (!mayExportTo(file));
    return file;
}

// The identity test sees through links, which the writer follows: an export under a link to the genome
// would otherwise replace the genome itself.
bool Chart::mayExportTo(const QString& file)
{
    const QFileInfo target(file);
    if (context.workspace != nullptr && context.workspace->isWorkspaceFile(target)) {
        reportExportFailure(this, tr("file_%1_is_open_in_workspace_text").arg(file));
        return false;
    }
    if (!target.exists())
        return true;
    return Prompts::instance().askChoice(QMessageBox::Question, this, QStringLiteral("Save"),
                                         tr("file_exists_%1_\n_overwrite?").arg(file), {tr("yes"), tr("no")},
                                         1) == 0;
}

// A picture that could not be written is reported like a CSV file that could not: an export that
// silently did nothing reads as one that worked. The same goes for a name whose ending names no
// picture format.
void Chart::sl_exportAsPicture()
{
    const QString filter = tr("BMP files (*.bmp);;JPG files (*.jpg);;PNG files (*.png)");
    // The format goes by the name's ending, so the suggestion carries the ending of the entry the dialog
    // opens with; the dialog changes it when another entry is picked.
    const QString file = askExportFile(filter, ChartExport::filterEnding(filter.section(QStringLiteral(";;"), 0, 0)));
    if (file.isEmpty())
        return;
    const char* format = ChartExport::pictureFormat(file);
    if (format == nullptr) {
        reportExportFailure(this, tr("unknown_picture_format_%1").arg(file));
        return;
    }
    ChartExport::WriteError error;
    if (!ChartExport::writePicture(file, image, format, error))
        reportExportFailure(this, exportFailureText(file, error));
}

void Chart::sl_exportAsCSV()
{
    if (series.empty())
        return;
    const QString file = askExportFile(QStringLiteral("CSV file (*.csv)"), QString(), ChartExport::withCsvExtension);
    if (file.isEmpty())
        return;
    ChartExport::WriteError error;
    if (!ChartExport::writeFile(file, ChartExport::csvText(series), error))
        reportExportFailure(this, exportFailureText(file, error));
}

void Chart::sl_properties()
{
    ChartPropertiesDialog dialog(context.help, this);
    if (dialog.execForChart(this) != 0)
        return;
    backgroundColor = dialog.backgroundColor();
    foregroundColor = dialog.foregroundColor();
    lineWidth = dialog.sbLineWidth->value();
    if (dialog.manualCB->isChecked()) {
        manualWindowMode = true;
        const int current = window.windowSize;
        window.minWindowSize = dialog.sbMinWinSize->value();
        window.maxWindowSize = dialog.sbMaxWinSize->value();
        window.sliderPositions = dialog.sbNumberOfSteps->value();
        {
            // A position that the new range cuts off must not pick a window from it before the
            // current window has been placed in the range.
            const QSignalBlocker quiet(sliderBar);
            sliderBar->setMaxValue(window.sliderPositions - 1);
        }
        window.windowSize = current;
        const int position = window.positionForWindow();
        window.stepInPercent = dialog.rbPercent->isChecked();
        // A new percentage applies at once, not only when the slider next moves.
        if (window.stepInPercent) {
            window.stepPercent = dialog.sbWinStep->value();
            window.step = std::max(1, window.windowSize * window.stepPercent / 100);
        } else {
            window.step = dialog.sbWinStep->value();
        }
        sliderBar->setValue(position);
    } else if (manualWindowMode) {
        manualWindowMode = false;
        chooseAutoWindow();
    }
    requestDelayedUpdate();
}

void Chart::sl_customizeGraphColors()
{
    SetGraphColorDialog dialog(context.help, this);
    const std::size_t recolourable = algorithm->allowsGraphColorOverride() ? series.size() : 0;
    for (std::size_t i = 0; i < recolourable; ++i)
        dialog.addColorRow(series[i]->name, series[i]->color);
    dialog.addColorRow(tr("foreground_color"), foregroundColor);
    dialog.addColorRow(tr("background_color"), backgroundColor);
    if (Prompts::instance().execDialog(dialog) != QDialog::Accepted)
        return;
    const auto n = static_cast<qsizetype>(recolourable);
    for (qsizetype i = 0; i < n; ++i) {
        // The series may have been computed again while the dialog was open.
        if (static_cast<std::size_t>(i) < series.size())
            series[static_cast<std::size_t>(i)]->color = dialog.colors.at(i);
        algorithm->setGraphColor(static_cast<unsigned>(i), dialog.colors.at(i));
    }
    foregroundColor = dialog.colors.at(n);
    backgroundColor = dialog.colors.at(n + 1);
    repaintNow(1);
}

void Chart::sl_swapBGFGColors()
{
    std::swap(backgroundColor, foregroundColor);
    repaintNow(1);
}

// The command deletes the chart, so it runs once whatever called this has returned.
void Chart::sl_close()
{
    if (action != nullptr)
        QMetaObject::invokeMethod(action, &QAction::toggle, Qt::QueuedConnection);
}
