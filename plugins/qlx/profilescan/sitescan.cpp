/*
 * Turns a file of window scores into features on the workspace's sequence. createFeatures reads
 * the file twice through ProfileReader. The first pass counts its values, which must be exactly
 * two blocks of windowPositions scores, and this check sets the flag profileFits reports. The
 * second pass reads the forward block, then the complementary one, and passes each score at or
 * above the threshold to makeFeature. One progress callback spans both passes, measured as twice
 * the file's size, and a cancel or a "No" to the limit question deletes what the call appended.
 */
#include "sitescan.h"

#include "profilereader.h"

#include <plugins/qlx/util/pluginprompts.h>

#include <openapi/dnatable.h>
#include <openapi/feature.h>
#include <openapi/sequence.h>
#include <openapi/workspace.h>

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <charconv>

namespace qlx::profilescan {

namespace {

// Bases shown on either side of the site's centre in the "sequence" qualifier.
constexpr std::int64_t basesAroundCentre = 10;
// Hits made into features without asking, at least; more when the error table expects more.
constexpr std::int64_t smallestHitLimit = 1000;
// The most characters siteFeatureName lets the key reach, both underscores included.
constexpr int longestKey = 15;

// The value of the decimal text a float was read from: the FP rate 0.02 read as a float is a little
// below 0.02, and 200 000 positions must still expect 4000 hits, not 3999.
double decimalValue(float value)
{
    char text[32];
    // Without a format, to_chars writes the shortest text that reads back as the same float, so
    // 0.02f gives "0.02" rather than its longer binary expansion.
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    double decimal = value;
    // If the text can't be parsed, from_chars leaves decimal as set above, so the float's own
    // value comes back.
    std::from_chars(text, written.ptr, decimal);
    return decimal;
}

// Callers pass the vector's size from before their appends, so only the features added by that
// call are deleted and dropped.
void deleteAppended(FeatureVector& features, qsizetype before)
{
    for (qsizetype i = before; i < features.size(); ++i)
        delete features[i];
    features.resize(before);
}

} // namespace

std::int64_t windowPositions(std::int64_t sequenceLength, const SiteWindow& window)
{
    // A step below 1 counts as 1, which keeps the division defined; 1000 bases with a 20-base
    // window and step 1 give 981 positions.
    const std::int64_t step = std::max(window.step, 1);
    const std::int64_t starts = sequenceLength - window.length + 1;
    return starts > 0 ? starts / step : 0;
}

QString siteFeatureName(const QString& prefix, const QString& site, float threshold)
{
    const QString head = prefix.left(2);
    // %.4g keeps four significant digits and left(5) cuts further: 0.85 gives "0.85", while
    // 0.12345 gives "0.1235" and then "0.123".
    const QString thresholdText = QString::asprintf("%.4g", static_cast<double>(threshold)).left(5);
    // Two underscores join the three parts.
    const qsizetype siteRoom = std::max<qsizetype>(0, longestKey - 2 - thresholdText.size() - head.size());
    // For prefix "CNx", site "TRANSCRIPTION" and threshold 0.9, the site gets 15 - 2 - 3 - 2 = 8
    // characters, giving "CN_TRANSCRI_0.9".
    return head + QLatin1Char('_') + site.left(siteRoom) + QLatin1Char('_') + thresholdText;
}

SiteScan::SiteScan(Workspace* workspace, const IProfilingParams& params, const char* context,
                   const QString& errorCaption)
    : workspace(workspace), params(params), context(context), errorCaption(errorCaption)
{
}

QString SiteScan::tr(const char* text) const
{
    return QCoreApplication::translate(context, text);
}

void SiteScan::warn(const QString& caption, const QString& text) const
{
    util::PluginPrompts::instance().showMessage(QMessageBox::Warning, nullptr, caption, text);
}

Feature* SiteScan::makeFeature(const QString& name, std::int64_t position, float score, bool complementary) const
{
    const Sequence* sequence = workspace->getSequence();
    const std::int64_t length = sequence->getLength();
    const SiteWindow window = params.getWindow();
    const std::int64_t last = std::min<std::int64_t>(position + window.length - 1, length - 1);
    std::int64_t centre = position + window.centre;
    // On the complementary strand an even-length window's centre moves one base back: start 100
    // with centre offset 10 gives 110 forward and 109 complementary.
    if (complementary && window.length % 2 == 0)
        --centre;

    Feature* feature = workspace->createFeature(name, static_cast<int>(position), static_cast<int>(last + 1),
                                                complementary);
    feature->addQualifier(QStringLiteral("score"), QString::asprintf("%g", static_cast<double>(score)));
    feature->addQualifier(QStringLiteral("score_position"), QString::number(centre + 1));

    const std::int64_t from = std::max(centre - basesAroundCentre, position);
    // Only bases within basesAroundCentre of the centre are taken, and they are kept inside the
    // window: start 100, length 20 and centre 110 give bases 100 to 119.
    const std::int64_t to = std::min(centre + basesAroundCentre, last);
    QByteArray bases;
    if (from <= to && from >= 0) {
        const unsigned count = static_cast<unsigned>(to - from + 1);
        bases.resize(count);
        const char* source = sequence->getData() + from;
        if (complementary)
            DNATable::reverseComplement(source, bases.data(), count);
        else
            std::copy_n(source, count, bases.data());
    }
    feature->addQualifier(QStringLiteral("sequence"), QString::fromLatin1(bases));
    return feature;
}

bool SiteScan::createFeatures(const QString& profilePath, FeatureVector& features, const Progress& progress)
{
    // Reset first, so a call that stops before the count check reports no fitting profile.
    fits = false;
    const Sequence* sequence = workspace->getSequence();
    if (sequence == nullptr) {
        warn(errorCaption, tr("The workspace has no sequence to scan."));
        return false;
    }
    const QString absolutePath = QFileInfo(profilePath).absoluteFilePath();
    ProfileReader reader(absolutePath);
    if (!reader.open()) {
        warn(errorCaption, tr("Can't open profile at:\n%1").arg(QDir::toNativeSeparators(absolutePath)));
        return false;
    }

    const SiteWindow window = params.getWindow();
    const std::int64_t positions = windowPositions(sequence->getLength(), window);
    // Both passes read the whole file: the count, then the scores.
    const qint64 total = 2 * reader.size();
    // Without a callback the count is never cancelled; a negative count ends the call with no
    // message from here.
    const std::int64_t count = reader.countValues([&](qint64 done) { return !progress || progress(done, total); });
    if (count < 0)
        return false;
    if (count != 2 * positions) {
        warn(errorCaption,
             tr("The profile at:\n%1\nholds %2 scores, but this sequence of %3 bases has %4 windows of %5 bases "
                "on each strand (%6 scores).\nThe profile was made for another sequence or site, or the profiler "
                "stopped early. Remove it or choose another file name to compute the profile again.")
                 .arg(QDir::toNativeSeparators(absolutePath))
                 .arg(count)
                 .arg(sequence->getLength())
                 .arg(positions)
                 .arg(window.length)
                 .arg(2 * positions));
        return false;
    }
    fits = true;

    const util::ThresholdErrors errors = params.getThreshold();
    const float threshold = errors.threshold;
    const QString name = siteFeatureName(params.getPrefix(), params.getSite(), threshold);
    // Chance hits are positions times the false-positive rate. 200 000 positions at 0.02 give a
    // limit of 4000; at 0.001 they expect 200, so the floor of 1000 applies.
    const std::int64_t expected = static_cast<std::int64_t>(static_cast<double>(positions) * decimalValue(errors.fpRate));
    const std::int64_t limit = std::max(smallestHitLimit, expected);
    const qsizetype before = features.size();
    bool proceed = false;
    std::int64_t made = 0;
    constexpr std::int64_t reportEvery = 1 << 20;

    // The reader carries on from where block 0 stopped, and in both blocks k is the window's
    // start.
    for (int block = 0; block < 2; ++block) {
        const bool complementary = block == 1;
        float score;
        for (std::int64_t k = 0; k < positions && reader.next(score); ++k) {
            // Every 2^20 windows, progress counts the whole first pass plus the bytes read so far
            // in this one.
            if (progress && k % reportEvery == reportEvery - 1 && !progress(reader.size() + reader.position(), total)) {
                deleteAppended(features, before);
                return false;
            }
            // Written as a negated >= so that a NaN score is skipped too.
            if (!(score >= threshold))
                continue;
            // The question comes once, when a further hit would pass the limit; after Yes the rest
            // are made without asking.
            if (!proceed && made == limit) {
                const QMessageBox::StandardButton answer = util::PluginPrompts::instance().showMessage(
                    QMessageBox::Question, nullptr, tr("Warning"),
                    tr("Too many annotations: %1.\nProceed anyway?").arg(limit), QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::Yes, QMessageBox::No);
                if (answer != QMessageBox::Yes) {
                    deleteAppended(features, before);
                    return false;
                }
                proceed = true;
            }
            features.append(makeFeature(name, k, score, complementary));
            ++made;
        }
    }
    return features.size() > before;
}

} // namespace qlx::profilescan
