#pragma once

#include "seqgenparams.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class Document;
class QFileInfo;
class Sequence;
class Workspace;

namespace qlx::spindle {

// Which feature ends anchor the windows: the features of one key, at the start or at the end of
// each location. The strand plays no part.
struct SequenceBase {
    QString key; // empty for "NULL": no feature matches
    bool anchorAtStart = false;

    // The names the form offers, in its order: "3' ORF", "5' ORF", "3' Operon", "5' Operon".
    static SequenceBase fromName(const QString& name);
};

// The anchors of the windows [a - left, a + right) that lie wholly inside a sequence of length bases,
// in document, feature and location order; every location of a feature is a candidate of its own.
// A window reaching before the first base or past the last one is no candidate, so that one feature
// near an end of the sequence never spoils the whole set.
std::vector<int> collectAnchors(const QList<Document*>& documents, const SequenceBase& base, int left, int right,
                                int length);

// Keeps maxCount anchors chosen at random (an in-place shuffle driven by the C library's generator,
// which the program does not seed here), or all of them in their order when there are no more than
// maxCount.
void keepRandomSample(std::vector<int>& anchors, int maxCount);

// The windows the parameters ask for, cut from the workspace sequence: at most the maximal number
// of sequences, each left + right bases long. Empty without a sequence or for a window of no bases.
std::vector<std::unique_ptr<Sequence>> generateSubsequences(Workspace* workspace, const ISeqGenParams& params);

// Generates the windows and has the workspace write them to file as FASTA records "TMP0", "TMP1"...
// (an existing file is replaced; with no window it is removed), then tells the user where they went
// or that they could not be saved. True after a successful write.
bool generateAndSave(Workspace* workspace, const ISeqGenParams& params, const QFileInfo& file);

} // namespace qlx::spindle
