/*
 * Writes a stretch of a sequence to a FASTA file of its own. featureStretch turns a feature into a
 * stretch, proposedSelectionFileName builds a default file name for it, withFastaSuffix settles
 * the path that is finally used, and writeStretchAsFasta copies the bases and saves them. The
 * functions share no state, so they can be called in that order or alone.
 */
#include "selectionsaving.h"

#include <openapi/dnatable.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/sequence.h>

#include <util_dna/dnadocument.h>
#include <util_dna/formats/dnautils.h>
#include <util_dna/sequenceimpl.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <memory>

std::optional<SequenceStretch> featureStretch(const Feature& feature)
{
    const auto& locations = feature.getLocations();
    if (locations.isEmpty())
        return std::nullopt;
    // Seeding with the first location, not with zeros, lets min and max start from real values:
    // locations [100, 200) and [10, 50) give [10, 200). The strand comes from the feature, not
    // from its locations.
    SequenceStretch stretch{locations.constFirst()->getStart(), locations.constFirst()->getEnd(),
                            feature.isComplement()};
    for (const FeatureLocation* location : locations) {
        stretch.start = std::min(stretch.start, location->getStart());
        stretch.end = std::max(stretch.end, location->getEnd());
    }
    return stretch;
}

QString proposedSelectionFileName(const QString& documentFileName, const SequenceStretch& stretch)
{
    const QString base = documentFileName.isEmpty() ? QStringLiteral("doc") : documentFileName;
    const QString suffix = stretch.complement ? QStringLiteral("_rev_compl_") : QString();
    // With file "seq.gb", start 9, end 20 and the complement strand this gives
    // "seq.gb_part_10_20_rev_compl_.fa". The exclusive end is already the 1-based last base.
    // Widening start to qint64 keeps the added 1 from overflowing int.
    return QStringLiteral("%1_part_%2_%3%4.fa")
        .arg(base)
        .arg(qint64(stretch.start) + 1)
        .arg(stretch.end)
        .arg(suffix);
}

QString withFastaSuffix(const QString& path)
{
    if (path.endsWith(QLatin1String(".fa"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".fasta"), Qt::CaseInsensitive))
        return path;
    return path + QLatin1String(".fa");
}

QString writeStretchAsFasta(const QString& path, const Sequence& sequence, const SequenceStretch& stretch,
                            const QString& sequenceName)
{
    // Stretches that are empty or reach outside the sequence are refused before any pointer
    // arithmetic on its data; the message numbers the bases from 1.
    if (stretch.start < 0 || stretch.end > sequence.getLength() || stretch.start >= stretch.end)
        return QCoreApplication::translate("GSequenceView", "save_selection_empty_stretch_%1_%2")
            .arg(qint64(stretch.start) + 1)
            .arg(stretch.end);
    // The bases are copied, so reverse-complementing them leaves the workspace sequence untouched.
    QByteArray bases(sequence.getData() + stretch.start, stretch.end - stretch.start);
    if (stretch.complement)
        DNATable::reverseComplement(bases.data(), static_cast<unsigned>(bases.size()));
    const SequenceImpl copy(bases, 0);
    const QFileInfo file(path);
    std::unique_ptr<DNADocument> document(
        DNAUtils::createDocument(DNAUtils::Fasta, file, sequenceName, &copy));
    if (document == nullptr)
        return QCoreApplication::translate("GSequenceView", "save_selection_write_failed_%1").arg(path);
    // When the document gives no text of its own, the generic write message is used.
    if (!document->saveAs(file, false))
        return document->errorText.isEmpty()
                   ? QCoreApplication::translate("GSequenceView", "save_selection_write_failed_%1").arg(path)
                   : document->errorText;
    return QString();
}
