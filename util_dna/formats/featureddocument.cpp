#include "featureddocument.h"

#include "dnautils.h"
#include "featuretablereader_p.h"
#include "linereader_p.h"
#include "sequencereader_p.h"

#include <util_dna/alphabet.h>
#include <util_dna/sequenceimpl.h>

#include <QCoreApplication>
#include <QFile>
#include <QSignalBlocker>

namespace {

// The sequence type is decided from this many bytes at the start of the sequence.
constexpr int kTypeProbe = 256;

QString trDoc(const char* text)
{
    return QCoreApplication::translate("DNADocument", text);
}

} // namespace

FeaturedDocument::FeaturedDocument(int formatCode, const QFileInfo& file, qint64 partOffset)
    : FeatureSource(formatCode), DNADocument(formatCode, file, partOffset, QString())
{
    setObjectName(QStringLiteral("featured_doc"));
}

FeaturedDocument::FeaturedDocument(int formatCode, const QFileInfo& file, const QString& name,
                                   const QByteArray& bytes, int sequenceType, bool share)
    : FeatureSource(formatCode), DNADocument(formatCode, file, name, bytes, sequenceType, share)
{
    setObjectName(QStringLiteral("featured_doc"));
    FeatureSource::setName(name);
}

FeaturedDocument::~FeaturedDocument()
{
    delete header;
}

void FeaturedDocument::releaseHeader()
{
    delete header;
    header = nullptr;
}

bool FeaturedDocument::hasHeader() const
{
    return header != nullptr;
}

GenBankHeader* FeaturedDocument::getHeader()
{
    if (header == nullptr)
        readHeader();
    return header;
}

void FeaturedDocument::loadName()
{
    readHeader();
}

bool FeaturedDocument::loadAll()
{
    return readHeader() && readFeatureTable(nullptr) && load();
}

void FeaturedDocument::setName(const QString& name)
{
    setSequenceName(name);
    FeatureSource::setName(name);
}

bool FeaturedDocument::load()
{
    errorText.clear();
    if (isLoaded())
        return true;
    QFile f(file.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly)) {
        errorText = trDoc("Couldn't open file for reading: %1!").arg(file.absoluteFilePath());
        return false;
    }
    return readSequence(f);
}

bool FeaturedDocument::readFeatureTable(const bool* cancel)
{
    if (featuresLoaded || !features.isEmpty()) {
        featuresLoaded = true;
        return true;
    }
    QFile f(file.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly)) {
        errorText = QCoreApplication::translate("FeaturedDocument", "Couldn't open file for reading: %1!")
                        .arg(file.fileName());
        return false;
    }
    LineReader in(&f);
    // The table is read whether or not the header could be: the header only tells where it starts.
    readHeader(in);
    return readFeatureTable(in, cancel);
}

bool FeaturedDocument::readRecord()
{
    errorText.clear();
    if (isLoaded() && featuresLoaded && header != nullptr)
        return true;
    QFile f(file.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly)) {
        errorText = trDoc("Couldn't open file for reading: %1!").arg(file.absoluteFilePath());
        return false;
    }
    LineReader in(&f);
    readHeader(in);
    // With no cancel flag the table read cannot fail on an open file.
    readFeatureTable(in, nullptr);
    errorText.clear();
    return isLoaded() || readSequence(f);
}

bool FeaturedDocument::readHeader(LineReader& in)
{
    errorText.clear();
    return header != nullptr || parseHeader(in);
}

bool FeaturedDocument::readFeatureTable(LineReader& in, const bool* cancel)
{
    if (featuresLoaded || !features.isEmpty()) {
        featuresLoaded = true;
        return true;
    }
    errorText.clear();
    FeatureVector read;
    bool completed = in.seek(featureTableStart());
    FeatureTableReader reader(in, getFormatCode() == DNAUtils::EMBL ? FeatureTableReader::EMBLLayout
                                                                   : FeatureTableReader::GenBankLayout);
    completed = completed && reader.read(cancel, read);
    if (!completed) {
        qDeleteAll(read);
        errorText = QCoreApplication::translate("FeaturedDocument", "Operation aborted by user");
        return false;
    }
    featuresLoaded = true;
    if (reader.unplacedCount() > 0) {
        if (header != nullptr) {
            header->unplacedFeatureLines = reader.unplacedLines();
            header->unplacedFeatureCount = reader.unplacedCount();
        }
        if (!warningText.isEmpty())
            warningText += QLatin1Char('\n');
        warningText += QCoreApplication::translate("FeaturedDocument",
                                                  "%1 features refer to other entries and cannot be shown; they are "
                                                  "kept and saved as read.")
                          .arg(reader.unplacedCount());
    }
    // A GenBank table usually ends at ORIGIN: the sequence need not be searched again.
    if (sequenceStart == -1 && reader.sequenceStart() >= 0)
        sequenceStart = reader.sequenceStart();
    if (!read.isEmpty()) {
        // Features read from the file are not an edit: the document neither
        // becomes modified nor announces a change of that flag.
        {
            const QSignalBlocker blocker(this);
            setDirty(true);
        }
        addFeatures(read, nullptr, false);
        const QSignalBlocker blocker(this);
        setDirty(false);
    }
    return true;
}

bool FeaturedDocument::readSequence(QFile& f)
{
    if (sequenceStart == -1) {
        LineReader in(&f);
        findSequenceStart(in);
    }
    if (sequenceStart < 0) {
        setLoadedSequence(new SequenceImpl(QByteArray(), Alphabet::Nucleotides));
        sequenceRead(0, false);
        return true;
    }
    QByteArray bytes;
    int type = Alphabet::Nucleotides;
    bool endFound = false;
    bool ok = f.seek(sequenceStart);
    if (ok) {
        // The type is decided on the letters before the first "/", less the byte before it.
        const QByteArray probe = f.read(kTypeProbe);
        qsizetype n = probe.indexOf('/');
        if (n < 0)
            n = probe.size();
        else if (n >= 1)
            n -= 1;
        type = Alphabet::detectSequenceType(probe.constData(), unsigned(n), Alphabet::getBlankOrDigitTable(), "//");
        const qint64 remaining = f.size() - sequenceStart;
        ok = f.seek(sequenceStart)
             && readSequenceLetters(f, Alphabet::getBlankOrDigitTable(), '/', Alphabet::getAlphabetTable(type),
                                    qMin(claimedSequenceLength(), remaining), bytes, &endFound);
    }
    if (!ok) {
        errorText = trDoc("Error while reading from file %1!").arg(file.absoluteFilePath());
        return false;
    }
    const qint64 read = bytes.size();
    setLoadedSequence(new SequenceImpl(bytes, type));
    sequenceRead(read, endFound);
    return true;
}
