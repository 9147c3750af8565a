#pragma once

#include <QString>

#include <optional>

class Feature;
class Sequence;

// Writing a stretch of the workspace sequence to a FASTA file of its own, as the sequence views'
// save commands do. Kept apart from the widgets so that the naming and writing rules can be checked
// without a window.

// A stretch [start, end) of the sequence on one strand; start is the first base, end one past the last.
struct SequenceStretch {
    int start = 0;
    int end = 0;
    bool complement = false;
};

// Everything a feature covers, gaps between its locations included: from the smallest start to the
// largest end, so joins listed backwards or across the origin still give a forward stretch. Nothing for
// a feature without locations.
std::optional<SequenceStretch> featureStretch(const Feature& feature);

// "<file>_part_<first base>_<last base>[_rev_compl_].fa", numbered from 1; file is the name (extension
// kept, folders dropped) of the sequence's file, "doc" when it has none.
QString proposedSelectionFileName(const QString& documentFileName, const SequenceStretch& stretch);

// The path as typed when it already ends in ".fa" or ".fasta" in any letter case, else with ".fa" added.
QString withFastaSuffix(const QString& path);

// Writes the bases of the stretch, reverse-complemented for the complement strand, as one FASTA record
// named sequenceName, replacing the file at path. The empty text on success, else what went wrong; a
// failed write leaves any earlier file as it was.
QString writeStretchAsFasta(const QString& path, const Sequence& sequence, const SequenceStretch& stretch,
                            const QString& sequenceName);
