/*
 * Copies one GenBank header's texts, extra keys, references and unplaced feature lines into
 * another, leaving the owner and the stated length as they were.
 */
#include "genbankrecords.h"

void GenBankHeader::copyFrom(const GenBankHeader* src)
{
    if (src == nullptr || src == this)
        return;
    accession = src->accession;
    version = src->version;
    keywords = src->keywords;
    definition = src->definition;
    date = src->date;
    source = src->source;
    organism = src->organism;
    comment = src->comment;
    NID = src->NID;
    segment = src->segment;
    extraKeys = src->extraKeys;
    references = src->references;
    unplacedFeatureLines = src->unplacedFeatureLines;
    unplacedFeatureCount = src->unplacedFeatureCount;
}
