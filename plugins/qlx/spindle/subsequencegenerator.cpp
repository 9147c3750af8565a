/*
 * Turns the form's choices into windows of the workspace sequence and writes them out. fromName
 * maps the chosen name to a feature key and end. collectAnchors gathers the ends whose whole
 * window fits the sequence, and keepRandomSample cuts them down to the maximal count.
 * generateSubsequences cuts one subsequence per anchor, and generateAndSave hands the windows to
 * the workspace and tells the user the outcome.
 */
#include "subsequencegenerator.h"

#include <plugins/qlx/util/pluginprompts.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/sequence.h>
#include <openapi/workspace.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdlib>
#include <utility>

namespace qlx::spindle {

namespace {

// Translates with the same context as the plug-in's own tr() calls, so these messages share its
// translations.
QString text(const char* source)
{
    return QCoreApplication::translate("qlx::spindle::SpindlePlugin", source);
}

} // namespace

SequenceBase SequenceBase::fromName(const QString& name)
{
    if (name == QLatin1String("3' ORF"))
        return {QStringLiteral("orf"), true};
    if (name == QLatin1String("5' ORF"))
        return {QStringLiteral("orf"), false};
    if (name == QLatin1String("3' Operon"))
        return {QStringLiteral("operon"), true};
    if (name == QLatin1String("5' Operon"))
        return {QStringLiteral("operon"), false};
    // Any other name, "NULL" included, gives an empty key, which collectAnchors answers with no
    // anchors.
    return {};
}

std::vector<int> collectAnchors(const QList<Document*>& documents, const SequenceBase& base, int left, int right,
                                int length)
{
    std::vector<int> anchors;
    if (base.key.isEmpty())
        return anchors;
    for (const Document* document : documents) {
        for (const Feature* feature : document->getFeatures()) {
            if (feature->getKey() != base.key)
                continue;
            for (const FeatureLocation* location : feature->getLocations()) {
                const int anchor = base.anchorAtStart ? location->getStart() : location->getEnd();
                // In 64 bits: anchors and borders come from documents and forms, not from us.
                const qint64 first = qint64(anchor) - left;
                const qint64 end = qint64(anchor) + right;
                // Keeps only windows that lie wholly inside the sequence and are at least one base
                // long. Anchor 100, left 20, right 30 and length 1000 give first 80 and end 130,
                // so it is kept. Anchor 10 with the same borders gives first -10, so it is
                // dropped. Left 5 with right -5 gives an empty window, so it is dropped.
                if (first >= 0 && end <= length && first < end)
                    anchors.push_back(anchor);
            }
        }
    }
    return anchors;
}

void keepRandomSample(std::vector<int>& anchors, int maxCount)
{
    // A maximal count of zero or below keeps nothing.
    const std::size_t kept = maxCount > 0 ? std::size_t(maxCount) : 0;
    if (anchors.size() <= kept)
        return;
    // Swaps each position with a random one at or before it, then keeps the front: with 5 anchors
    // and maxCount 3, the first three of the shuffle stay.
    for (std::size_t i = 1; i < anchors.size(); ++i)
        std::swap(anchors[i], anchors[std::size_t(std::rand()) % (i + 1)]);
    anchors.resize(kept);
}

std::vector<std::unique_ptr<Sequence>> generateSubsequences(Workspace* workspace, const ISeqGenParams& params)
{
    std::vector<std::unique_ptr<Sequence>> windows;
    const Sequence* sequence = workspace->getSequence();
    if (sequence == nullptr)
        return windows;
    const int left = params.getLeftBorder();
    const int right = params.getRightBorder();
    std::vector<int> anchors = collectAnchors(workspace->getDocuments(), SequenceBase::fromName(params.getSequenceBase()),
                                              left, right, sequence->getLength());
    keepRandomSample(anchors, params.getMaxSequences());
    windows.reserve(anchors.size());
    // Every anchor left was checked against the sequence, so no window comes back null.
    for (const int anchor : anchors)
        windows.emplace_back(sequence->getSubsequence(anchor - left, left + right));
    return windows;
}

bool generateAndSave(Workspace* workspace, const ISeqGenParams& params, const QFileInfo& file)
{
    auto& prompts = util::PluginPrompts::instance();
    // Checked here, and not left to generateSubsequences, so that a missing sequence gets its own
    // message instead of an empty write.
    if (workspace->getSequence() == nullptr) {
        prompts.showMessage(QMessageBox::Warning, nullptr, text("Error"), text("The workspace has no sequence."));
        return false;
    }
    const std::vector<std::unique_ptr<Sequence>> windows = generateSubsequences(workspace, params);
    // The list only borrows the windows; the vector keeps owning them until the function returns,
    // after the write.
    QList<Sequence*> list;
    list.reserve(qsizetype(windows.size()));
    for (const auto& window : windows)
        list.append(window.get());
    if (!workspace->writeTemporarySequences(file, list)) {
        prompts.showMessage(QMessageBox::Warning, nullptr, text("Error"), text("Can't save sequences to file."),
                            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel);
        return false;
    }
    prompts.showMessage(QMessageBox::Information, nullptr, text("Sequence Generator"),
                        text("Sequences saved to %1.").arg(file.absoluteFilePath()));
    return true;
}

} // namespace qlx::spindle
