#pragma once

#include <util_dna/dnadocument.h>
#include <util_dna/multidocpartref.h>

#include <QFileInfo>
#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

class DNADocument;
class MainWindow;

// How a sequence file becomes the main window's workspace, and the main window's open command's
// counterpart in this folder: the window calls openFile through its open road (MainWindow::setOpenRoad).
namespace OpenRoad {

// Lists the file's records; on failure shows why and keeps the open workspace. Otherwise closes the
// workspace (a Cancel at its save questions keeps it and opens nothing), lets the user pick and join
// records when there are several, reads and checks the sequence document, puts the file first in the
// recent files and creates the workspace.
void openFile(MainWindow& mainWindow, const QFileInfo& file);

// Makes the workspace of source (which it takes over), then gives it the annotation documents: the
// features of each GenBank or EMBL record, read-only, their positions moved by the record's offset in
// the joined sequence, and for several records the contig document with one feature per record. A
// single annotated record gives the features source holds; joined records are read from the file.
// Answers the warnings of the records' reading, one per line, for the caller to show. chosenDocuments,
// when it holds one document per chosen record (as the join hands them over), are those records read
// already, and they are not read again.
QStringList createWorkspace(MainWindow& mainWindow, DNADocument* source, const QList<MultiDocPartRef>& chosen,
                            int gap, std::vector<std::unique_ptr<DNADocument>> chosenDocuments = {});

} // namespace OpenRoad
