/*
 * Builds the names, comma-separated text and picture format of a chart export, and writes the
 * result through one shared routine. writeFile and writePicture differ only in the callback they
 * pass to writeThrough, so both get the same open, flush and commit steps and fill WriteError the
 * same way. The name helpers keep no state between calls.
 */
#include "chartexport.h"

#include <vx_impl/widgets/tracelog.h>

#include <openapi/graphalgorithm.h>

#include <QDebug>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSaveFile>

#include <functional>

namespace ChartExport {

QString buildExportFileName(const QFileInfo& documentFile, const QString& suffix)
{
    // Static, so the pattern is compiled once. Because of the + a run such as "::" becomes a
    // single underscore: "GC;;skew" gives "GC_skew".
    static const QRegularExpression separators(QStringLiteral("[;:.,/|]+"));
    QString cleaned = suffix;
    cleaned.replace(separators, QStringLiteral("_"));
    if (cleaned != suffix)
        qCDebug(lcCharts).noquote() << QStringLiteral("CHART: Invalid file name suffix") + suffix;
    QString base = documentFile.fileName();
    base.replace(QLatin1Char('.'), QLatin1Char('_'));
    if (base.isEmpty())
        base = QStringLiteral("doc");
    return base + QLatin1Char('_') + cleaned;
}

QString suggestedPath(const QString& folder, const QString& baseName, int visibleStart, int visibleEnd)
{
    // Example: folder "/tmp", base "seq_fa_GC" and visible stretch 0 to 500 give
    // "/tmp/seq_fa_GC__1_500". visibleEnd is written unchanged because an exclusive 0-based end
    // equals the 1-based last position.
    return folder + QLatin1Char('/') + baseName + QStringLiteral("__") + QString::number(visibleStart + 1) +
           QLatin1Char('_') + QString::number(visibleEnd);
}

QByteArray csvText(const std::vector<GraphData*>& series)
{
    QByteArray text;
    if (series.empty())
        return text;
    const std::size_t rows = series.front()->values.size();
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t s = 0; s < series.size(); ++s) {
            // The comma is written even when the field after it stays empty, so every line has one
            // field per series.
            if (s > 0)
                text += ',';
            const std::vector<float>& values = series[s]->values;
            if (r < values.size())
                text += QByteArray::number(static_cast<double>(values[r]), 'g', 6);
        }
        text += '\n';
    }
    return text;
}

QString withCsvExtension(const QString& fileName)
{
    if (fileName.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        return fileName;
    return fileName + QStringLiteral(".csv");
}

QString filterEnding(const QString& filterEntry)
{
    // "Images (*.png *.jpg)" gives ".png", only the first ending. "All (*)" gives nothing, because
    // a dot must follow the star.
    static const QRegularExpression pattern(QStringLiteral("\\(\\*(\\.[^ ;)*]+)"));
    const QRegularExpressionMatch match = pattern.match(filterEntry);
    return match.hasMatch() ? match.captured(1) : QString();
}

const char* pictureFormat(const QString& fileName)
{
    const QString lower = fileName.toLower();
    if (lower.endsWith(QStringLiteral("bmp")))
        return "BMP";
    if (lower.endsWith(QStringLiteral("jpg")))
        return "JPG";
    if (lower.endsWith(QStringLiteral("png")))
        return "PNG";
    return nullptr;
}

namespace {

bool writeThrough(const QString& path, WriteError& error, const std::function<bool(QSaveFile&)>& write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error.opening = true;
        error.text = file.errorString();
        return false;
    }
    // Reset here so that a WriteError reused after an earlier opening failure no longer reports
    // one.
    error.opening = false;
    // The buffer is flushed here rather than left to commit(), which takes a write cut short (a full
    // disk, a file size limit) for success. A short write sets no error of its own: the second try
    // meets the system's refusal and gives its reason.
    if (!write(file) || !file.flush()) {
        file.flush();
        error.text = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error.text = file.errorString();
        return false;
    }
    return true;
}

} // namespace

bool writeFile(const QString& path, const QByteArray& bytes, WriteError& error)
{
    return writeThrough(path, error, [&](QSaveFile& file) { return file.write(bytes) == bytes.size(); });
}

bool writePicture(const QString& path, const QImage& image, const char* format, WriteError& error)
{
    return writeThrough(path, error, [&](QSaveFile& file) { return image.save(&file, format); });
}

} // namespace ChartExport
