#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class QFileInfo;
class QImage;
struct GraphData;

// What a chart writes when it is exported, apart from the widget: the file names it suggests, the
// comma-separated values of its series and the picture formats. Files are written through QSaveFile,
// so a failed export leaves whatever file was there before untouched.
namespace ChartExport {

// The base of an exported file's name: the document's file name with its dots made underscores
// ("doc" without a file), an underscore, and the graph's suffix with every run of ; : . , / | made
// one underscore.
QString buildExportFileName(const QFileInfo& documentFile, const QString& suffix);

// folder/base__first_last, first and last the 1-based ends of the visible stretch [visibleStart, visibleEnd).
QString suggestedPath(const QString& folder, const QString& baseName, int visibleStart, int visibleEnd);

// One line per value of the first series, each holding that value of every series in order, separated
// by commas and ended by a line feed; numbers as printf's %g writes them. A series shorter than the
// first leaves its field empty past its end. Nothing for no series.
QByteArray csvText(const std::vector<GraphData*>& series);

// The name with ".csv" appended unless it already ends so, in any case.
QString withCsvExtension(const QString& fileName);

// The ending that a file-dialog entry such as "PNG files (*.png)" gives a name, ".png"; empty when the
// entry names none.
QString filterEnding(const QString& filterEntry);

// The image format that the name's ending asks for, "BMP", "JPG" or "PNG" in any case; null for any
// other ending.
const char* pictureFormat(const QString& fileName);

// Whether writing failed at the start (the file could not be made) or later; the text says why.
struct WriteError {
    bool opening = false;
    QString text;
};

// Replaces path with bytes in one step; false with the reason set when it could not.
bool writeFile(const QString& path, const QByteArray& bytes, WriteError& error);
// Replaces path with the image in the format; false with the reason set when it could not.
bool writePicture(const QString& path, const QImage& image, const char* format, WriteError& error);

} // namespace ChartExport
