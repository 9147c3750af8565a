/*
 * Turns the two engine tables into workspace features. The annotation name is built once from the
 * search parameters at construction. validate() checks that a sequence exists, then loads the
 * density table and, only if that succeeds, the repeat table. createFeatures() appends one "den"
 * feature per usable density row and then one "rep" feature per usable repeat row. Feature ends
 * are clipped to the sequence length.
 */
#include "repeatfeatureprovider.h"

#include "densitytable.h"

#include <plugins/qlx/util/pluginprompts.h>

#include <openapi/feature.h>
#include <openapi/sequence.h>
#include <openapi/workspace.h>

#include <QCoreApplication>

namespace qlx::ospelt {

namespace {

// These are the codes found in field 3 of a repeat row. Codes 3 and 4 put the feature on the
// complement strand.
enum RepeatType { Direct = 1, Symmetric = 2, Complementary = 3, Inverted = 4 };

} // namespace

// The parameters pointer is dereferenced here, so it must not be null. Because the name is fixed
// now, later changes to the parameters do not rename the features.
RepeatFeatureProvider::RepeatFeatureProvider(Workspace* workspace, const IOspeltParams* parameters,
                                             DensityTableFile* densityTable, util::ResultTableFile* repeatTable)
    : workspace(workspace), densityTable(densityTable), repeatTable(repeatTable), parameters(parameters),
      annotationName(buildAnnotationName(*parameters))
{
}

QString RepeatFeatureProvider::buildAnnotationName(const IOspeltParams& parameters)
{
    QString name = QStringLiteral("_");
    name += parameters.isDirect() ? QLatin1Char('D') : QLatin1Char('_');
    name += parameters.isSymmetric() ? QLatin1Char('S') : QLatin1Char('_');
    name += parameters.isInverted() ? QLatin1Char('I') : QLatin1Char('_');
    name += parameters.isComplementary() ? QLatin1Char('C') : QLatin1Char('_');
    name += QLatin1Char('L') + QString::number(parameters.getMinRepeatLength());
    name += QLatin1Char('_') + QString::number(parameters.getMismatches());
    return name;
}

QString RepeatFeatureProvider::repeatTypeName(int type)
{
    switch (type) {
    case Direct:
        return QStringLiteral("DIRECT");
    case Symmetric:
        return QStringLiteral("SYMMETRIC");
    case Complementary:
        return QStringLiteral("COMPLEMENTARY");
    case Inverted:
        return QStringLiteral("INVERTED");
    default:
        return QStringLiteral("UNKNOWN");
    }
}

bool RepeatFeatureProvider::validate()
{
    if (workspace->getSequence() == nullptr) {
        // The message uses OspeltGraph's translation context, so it shares that class's
        // translations.
        util::PluginPrompts::instance().showMessage(
            QMessageBox::Warning, nullptr,
            QCoreApplication::translate("qlx::ospelt::OspeltGraph", "Ospelt error"),
            QCoreApplication::translate("qlx::ospelt::OspeltGraph", "The workspace has no sequence to annotate."));
        return false;
    }
    // Short-circuit: when the density table fails to load, the repeat table is not read.
    return densityTable->load() && repeatTable->load();
}

bool RepeatFeatureProvider::createFeatures(FeatureVector& features)
{
    const Sequence* sequence = workspace->getSequence();
    if (sequence == nullptr)
        return false;
    const qint64 length = sequence->getLength();
    // Every density feature spans this width, clipped at the sequence end: with a width of 10 and
    // a 25-base sequence, a row starting at 20 gives 20 to 25.
    const qint64 window = densityTable->windowStep(parameters->getWindowSize());
    const util::IntRows& density = densityTable->rows();
    const util::IntRows& repeats = repeatTable->rows();
    // The features are appended to whatever the vector already holds; nothing is cleared.
    features.reserve(features.size() + qsizetype(density.size() + repeats.size()));

    // A window or repeat starting outside the sequence would make an empty location: it is left out.
    const QString densityKey = QStringLiteral("den") + annotationName;
    for (std::size_t i = 0; i < density.size(); ++i) {
        const auto row = density[i];
        // A density row needs field 0, the window start, and field 1, the density.
        if (row.size() < 2 || row[0] < 0 || row[0] >= length)
            continue;
        const qint64 start = row[0];
        const qint64 end = std::min(start + window, length);
        // The int casts hold because start is below length and end is at most length.
        Feature* feature = workspace->createFeature(densityKey, int(start), int(end), false);
        feature->addQualifier(QStringLiteral("density"), QString::number(row[1]));
        features.append(feature);
    }

    const QString repeatKey = QStringLiteral("rep") + annotationName;
    for (std::size_t i = 0; i < repeats.size(); ++i) {
        const auto row = repeats[i];
        // The fields used are 0 start, 1 prototype position, 2 repeat length, 3 type and 4
        // mismatches. A repeat length of zero or less would give an empty location, so such rows
        // are skipped.
        if (row.size() < 5 || row[0] < 0 || row[0] >= length || row[2] <= 0)
            continue;
        const qint64 start = row[0];
        // With a repeat at 98 of length 5 on a 100-base sequence, the end is 100, not 103.
        const qint64 end = std::min(start + row[2], length);
        const bool complement = row[3] == Complementary || row[3] == Inverted;
        Feature* feature = workspace->createFeature(repeatKey, int(start), int(end), complement);
        feature->addQualifier(QStringLiteral("prototype_position"), QString::number(row[1]));
        feature->addQualifier(QStringLiteral("repeat_type"), repeatTypeName(row[3]));
        feature->addQualifier(QStringLiteral("mismatch_count"), QString::number(row[4]));
        features.append(feature);
    }
    // True even when no row produced a feature.
    return true;
}

} // namespace qlx::ospelt
