#pragma once

#include "util_dna_global.h"

#include <QList>
#include <QString>

class FeaturedDocument;

// The LOCUS line of a GenBank entry.
struct GenBankLocus {
    // The whole line; when not empty it is written back unchanged.
    QString line;
    QString name;
    // The length stated on the line; 0 when it states none.
    unsigned int length = 0;
    // Day, three-letter month and year joined by '-'; empty when none.
    QString date;
};

// A header line whose key the reader does not recognise; written back as read.
struct GenBankExtraKey {
    QString key;
    QString value;
};

struct GenBankReference {
    QString reference;
    QString authors;
    QString title;
    QString journal;
    QString medline;
    QString pubmed;
    QString remark;
    QString consortium;
};

// The header of one GenBank or EMBL entry.
class UTIL_DNA_EXPORT GenBankHeader {
public:
    explicit GenBankHeader(FeaturedDocument* owner = nullptr) : owner(owner) {}

    // Replaces every text and both lists by copies of src's; the owner and the
    // length stay this header's own. Nothing happens when src is null.
    void copyFrom(const GenBankHeader* src);

    FeaturedDocument* owner;
    QString accession;
    QString version;
    QString keywords;
    QString definition;
    QString date;
    QString source;
    // The ORGANISM line; with a lineage, a line feed and the lineage (its lines joined, final '.' dropped).
    QString organism;
    QString comment;
    QString NID;
    QString segment;
    QList<GenBankExtraKey> extraKeys;
    QList<GenBankReference> references;
    // Features whose location cannot be placed on this sequence (they refer to another entry): their
    // lines as read, in the GenBank layout, written back after the other features; and how many.
    QByteArray unplacedFeatureLines;
    int unplacedFeatureCount = 0;
    // The sequence length the header states; -1 when none.
    int length = -1;
};
