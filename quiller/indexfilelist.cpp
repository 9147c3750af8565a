/*
 * Reads the index stage's file list into an IndexFileList by position alone: each beginRead starts
 * the next read, and the values are taken in the order the list file holds them. Entries the stage
 * does not keep are still read and dropped, so the fields after them stay in step. A change in the
 * file layout needs the same change in this sequence of reads.
 */
#include "indexfilelist_p.h"

#include "recordio_p.h"

namespace quillerlib {

IndexFileList readIndexFileList(const std::filesystem::path& path)
{
    std::optional<FreeFormReader> reader = FreeFormReader::open(path);
    if (!reader)
        throw ConfigError(path.filename().string() + ": cannot be opened");
    FreeFormReader& in = *reader;
    // Each name is the next text value with trailing blanks cut, so padded fixed-width entries can
    // be used directly as file names.
    const auto name = [&in] { return std::string(trimRight(in.text())); };
    IndexFileList list;
    in.beginRead();
    list.cdsTable = name();
    in.beginRead();
    list.rateTableFile = name();
    // The rate-table name and its switch come from the same read.
    list.rateTableSwitch = name();
    in.beginRead();
    list.codonTable = name();
    in.beginRead();
    list.geneTable = name();
    in.beginRead();
    list.sequenceRecordFile = name();
    in.beginRead();
    list.settingsFile = name();
    in.beginRead();
    name();
    in.beginRead();
    list.stageLog = name();
    in.beginRead();
    name();
    in.beginRead();
    list.helicitySourceName = name();
    in.text(60);
    in.beginRead();
    name();
    in.text(2);
    in.beginRead();
    in.text(12);
    in.text(60);
    in.beginRead();
    in.label();
    list.helicityDz = name();
    in.beginRead();
    in.label();
    list.helicityPsi = name();
    in.beginRead();
    in.label();
    list.indexSelectionFile = name();
    in.beginRead();
    in.label();
    list.perGeneIndexFile = name();
    return list;
}

} // namespace quillerlib
