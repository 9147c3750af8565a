#pragma once

#include "textslab_p.h"

#include <openapi/featurevector.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

class LineReader;

// Reads the feature table of one GenBank or EMBL record into free features.
//
// Feature lines hold the key from column 5 and the location from column 21;
// qualifier lines hold "/name=value" from column 21; continuation lines are
// blank at columns 0 and 5 and continue the text above from column 21. Lines
// may be of any length. A feature whose location cannot be placed (one that
// refers to another entry, such as "J00123.1:1..100") is no free feature: its
// lines are kept as read, in the GenBank layout, for the writer to give back.
class FeatureTableReader {
public:
    // EMBL lines carry two-letter line codes that are blanked before a line is
    // examined, which gives them the GenBank layout.
    enum Layout { GenBankLayout, EMBLLayout };

    FeatureTableReader(LineReader& in, Layout layout) : in(in), layout(layout) {}

    // Reads from the reader's position up to the end of the table, the record
    // end "//" or the end of the file, appending to out. False when cancel was
    // set (out then holds what was read so far, for the caller to delete).
    bool read(const bool* cancel, FeatureVector& out);

    // Offset just after the ORIGIN line when the table ended there, else -1.
    qint64 sequenceStart() const { return originEnd; }

    // The lines of the features that could not be placed, each ending with a line feed, and their number.
    const QByteArray& unplacedLines() const { return unplaced; }
    int unplacedCount() const { return unplacedFeatures; }

private:
    bool nextLine();
    void readFeature(FeatureVector& out);
    bool isContinuation() const;

    LineReader& in;
    Layout layout;
    // A feature key or qualifier name as a shared string: a genome repeats a
    // handful of them thousands of times.
    QString sharedName(QByteArrayView name);

    // The current line, with the EMBL line code blanked; valid until the next
    // line is read.
    QByteArrayView line;
    QByteArray emblLine;
    QHash<QByteArray, QString> names;
    QByteArray locationBuffer;
    QByteArray parseBuffer;
    QByteArray textBuffer;
    QByteArray linesBuffer;
    // The qualifiers of the feature being read, handed to it in one step.
    QList<QPair<QString, QString>> qualifierTexts;
    // Qualifier values and location texts: a genome has 10^5 of them.
    TextSlab texts;
    bool endOfRecord = false;
    qint64 originEnd = -1;
    QByteArray unplaced;
    int unplacedFeatures = 0;
};
