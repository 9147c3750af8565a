/*
 * Reads and writes a file whose whole content is one sequence. load reads the whole file and
 * detects the type from at most its first kTypeProbe bytes. It then drops CR and LF bytes and maps
 * every other byte through the alphabet table of that type. saveAs writes the sequence bytes
 * through an OutputFile, which either replaces the target only after a full write or appends to
 * it.
 */
#include "rawdocument.h"

#include "dnautils.h"
#include "outputfile_p.h"

#include <util_dna/alphabet.h>
#include <util_dna/sequenceimpl.h>

#include <QCoreApplication>
#include <QFile>

#include <new>

namespace {

constexpr int kTypeProbe = 250;

QString tr(const char* text)
{
    return QCoreApplication::translate("DNADocument", text);
}

} // namespace

RawDocument::RawDocument(const MultiDocPartRef& part) : DNADocument(DNAUtils::Raw, part.file, 0, QString()) {}

RawDocument::RawDocument(const QFileInfo& file, const QString& name, const QByteArray& bytes, int sequenceType)
    : DNADocument(DNAUtils::Raw, file, name, bytes, sequenceType, false)
{
}

void RawDocument::loadName()
{
    setSequenceName(file.fileName());
}

bool RawDocument::load()
{
    // Cleared before the isLoaded check, so a document that is already loaded also reports no
    // error.
    errorText.clear();
    if (isLoaded())
        return true;
    QFile f(file.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly)) {
        errorText = tr("Couldn't open file for reading: %1!").arg(file.fileName());
        return false;
    }
    QByteArray bytes;
    // An allocation failure leaves bytes empty. The size check below then reports it as a read
    // error instead of letting the exception escape.
    try {
        bytes = f.readAll();
    } catch (const std::bad_alloc&) {
        bytes.clear();
    }
    // An empty file passes this check (0 < 0 is false) and loads as an empty sequence.
    if (bytes.size() < f.size()) {
        errorText = tr("Error while reading from file %1!").arg(file.absoluteFilePath());
        return false;
    }
    // Line ends are layout, not sequence: they neither decide the type nor
    // become letters.
    const int type = Alphabet::detectSequenceType(bytes.constData(), unsigned(qMin<qsizetype>(bytes.size(), kTypeProbe)),
                                                  Alphabet::getBlankTable(), nullptr);
    const char* table = Alphabet::getAlphabetTable(type);
    char* data = bytes.data();
    qsizetype used = 0;
    // The bytes are compacted in place: used never passes i, so no unread byte is overwritten. For
    // example, "AC\r\nG" keeps 3 of its 5 bytes.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = data[i];
        if (c == '\r' || c == '\n')
            continue;
        data[used++] = table[static_cast<unsigned char>(c)];
    }
    bytes.truncate(used);
    setLoadedSequence(new SequenceImpl(bytes, type));
    return true;
}

bool RawDocument::saveAs(const QFileInfo& target, bool append)
{
    errorText.clear();
    // Writing without a sequence would leave an empty file reported as saved.
    const Sequence* seq = getSequence();
    if (seq == nullptr)
        return false;
    OutputFile out(target.absoluteFilePath(), append);
    if (!out.open()) {
        errorText = out.explained(tr("Couldn't open file for writing: %1!").arg(target.fileName()));
        return false;
    }
    // When write fails, commit is not called. The destructor of out then discards the uncommitted
    // temporary file, so the old target stays as it was.
    if (!out.write(QByteArrayView(seq->getData(), seq->getLength())) || !out.commit()) {
        errorText = out.explained(tr("Error while writing file: %1!").arg(target.fileName()));
        return false;
    }
    return true;
}
