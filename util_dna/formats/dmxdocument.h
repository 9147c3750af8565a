#pragma once

#include <util_dna/featuresource.h>
#include <util_dna/util_dna_global.h>

#include <QFileInfo>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class LineReader;

// One match of a dot-plot comparison: a diagonal run starting at first in
// sequence 1 and second in sequence 2; a negative length runs backwards.
struct DmxEdge {
    int first = 0;
    int second = 0;
    int length = 0;
};

// One of the two compared sequences.
struct UTIL_DNA_EXPORT DmxSequenceInfo {
    QString displayName;
    // The path as the file writes it.
    QString file;
    bool reverse = false;
    qint64 size = 0;
    qint64 gapSize = 0;
    // -1: none.
    qint64 frame = -1;
    QList<quint32> parts{0};

    void reset();
};

// A named subset of the edges, by index.
class UTIL_DNA_EXPORT DmxLayer {
public:
    DmxLayer(const QString& name, bool enabled, bool base) : enabled(enabled), base(base), name(name) {}

    void setEnabled(bool b) { enabled = b; }
    void append(int index) { indices.push_back(index); }
    void sort();

    std::vector<int> indices;
    bool enabled;
    bool sorted = false;
    // True only for the default layer of all matches.
    bool base;
    QString name;
};

// The content of a DMX file: header, edges and layers, read in that order
// from the same open file.
class UTIL_DNA_EXPORT DmxData {
public:
    DmxData();

    bool readHeader(LineReader& in);
    bool readEdges(LineReader& in);
    bool readLayers(LineReader& in);
    // Leaves only the default layer.
    void resetLayers();

    std::vector<DmxEdge> edges;
    quint32 W = 0;
    quint32 K = 0;
    quint32 sequenceType = 0;
    qint64 version = 1;
    DmxSequenceInfo sequence1;
    DmxSequenceInfo sequence2;
    std::vector<std::unique_ptr<DmxLayer>> layers;
};

// A whole number of at most 9 characters: an optional '-' and digits only.
// A lone '-' is 0.
UTIL_DNA_EXPORT bool parseDmxInt(const char* text, qsizetype length, int& out);

// Reads a DMX file; null when it cannot be read or its header is invalid (the
// reason goes to the debug output). The caller owns the result.
UTIL_DNA_EXPORT DmxData* readDmxFile(const QFileInfo& file);

// The matches of a DMX file on one of its two sequences, as one feature with a
// location per match. Named when made, from the file's header; the feature is
// built from the file the first time the features are asked for.
class UTIL_DNA_EXPORT DmxDocument : public FeatureSource {
    Q_OBJECT
public:
    // side 0: the workspace's sequence is sequence 1 of the file; 1: sequence 2.
    DmxDocument(const QFileInfo& file, int side);

    const FeatureVector& getFeatures() const override;
    QFileInfo getFileInfo() const override { return file; }

    // Edges left out because they lie wholly outside the sequence or are
    // empty, and edges cut to the sequence, when the feature was built.
    int getSkippedEdges() const { return skippedEdges; }
    int getClippedEdges() const { return clippedEdges; }

private:
    bool buildFeatures();
    void composeName(const DmxSequenceInfo& other, quint32 k, quint32 w);

    QFileInfo file;
    int side;
    bool built = false;
    int skippedEdges = 0;
    int clippedEdges = 0;
};
