#pragma once

// The sequence-file subcommands of the headless diagnostic program
// velmora-bench (not part of the product). argv[0] is the subcommand's name.
//
//   velmora-bench load FILE      records, sequence length, feature count,
//                                load time, free time and peak memory of FILE
//                                (gzipped or plain), every record read whole
//   velmora-bench save IN OUT    loads IN and writes it to OUT as GenBank,
//                                sequence included, through the program's writer
//
// Both return 0 on success and 1 with a message on standard error otherwise.
int velmoraBenchLoad(int argc, char** argv);
int velmoraBenchSave(int argc, char** argv);

class GenBankDocument;
class QString;

// Fixtures made from a real genome (source, read whole). writePieces cuts its record into n pieces of
// about equal length, each a record of its own named contigN holding the features that lie wholly
// inside it at the piece's own positions: a draft assembly. writeRepeated writes one record holding
// its sequence copies times over with its features at each copy: a large genome. False when the file
// cannot be written.
bool writePieces(GenBankDocument& source, int n, const QString& path);
bool writeRepeated(GenBankDocument& source, int copies, const QString& path);
