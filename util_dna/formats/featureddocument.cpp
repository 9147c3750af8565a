#include "featureddocument.h"

#include "dnautils.h"
#include "featuretablereader_p.h"
#include "linereader_p.h"
#include "sequencereader_p.h"

#include <util_dna/alphabet.h>
#include <util_dna/featureimpl.h>
#include <util_dna/sequenceimpl.h>

#include <QCoreApplication>
#include <QFile>
#include <QSignalBlocker>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// The sequence type is decided from this many bytes at the start of the sequence.
constexpr int kTypeProbe = 256;

// A record at least this large has its sequence read on a second thread while its feature table is read.
std::atomic<qint64> aheadSize{4 << 20};

QString trDoc(const char* text)
{
    return QCoreApplication::translate("DNADocument", text);
}

// The letters of the sequence section that starts at `start`.
struct SequenceText {
    QByteArray bytes;
    int type = Alphabet::Nucleotides;
    bool endFound = false;
    bool ok = false;
};

// The letters of the sequence section from start to end, the end of the record. head holds the
// section's first bytes when they were read already.
SequenceText readSequenceText(QFile& f, qint64 start, qint64 end, qint64 claimedLength, QByteArrayView head = {})
{
    SequenceText text;
    const qint64 remaining = qMax<qint64>(end - start, 0);
    QByteArray probe;
    if (!readSequenceProbe(f, start, remaining, kTypeProbe, head, probe))
        return text;
    // The type is decided on the letters before the first "/", less the byte before it.
    qsizetype n = probe.indexOf('/');
    if (n < 0)
        n = probe.size();
    else if (n >= 1)
        n -= 1;
    text.type = Alphabet::detectSequenceType(probe.constData(), unsigned(n), Alphabet::getBlankOrDigitTable(), "//");
    text.ok = readSequenceLetters(f, Alphabet::getBlankOrDigitTable(), '/', StopAt::AnyByte,
                                  Alphabet::getAlphabetTable(text.type),
                                  qMin(claimedLength, remaining), text.bytes, &text.endFound,
                                  remaining - head.size(), head);
    return text;
}

// Bytes a GenBank sequence section takes per 60 letters: a line of a 9-column number, six blocks of ten
// letters each after a blank, and the line feed.
constexpr qint64 kSequenceLineBytes = 76;
// How far before its guessed start the search for the sequence section begins.
constexpr qint64 kOriginMargin = 64 * 1024;

// Reads the sequence of a large GenBank record on a second thread while the calling thread reads the
// feature table, which takes about as long. The section is guessed to start after the first line that
// begins with "ORIGIN" at or after a point placed, from the length the LOCUS line claims, a little
// before where a section of that length would start: so the thread reads little of the feature table,
// which the calling thread reads anyway. The caller takes the letters only when its table reader
// stopped at that very line, so what is loaded is what one thread reads; a wrong guess costs the
// thread's work, never the letters.
class SequenceAhead {
public:
    SequenceAhead(const QString& path, qint64 from, qint64 end, qint64 claimedLength)
        : thread([this, path, from, end, claimedLength] { run(path, from, end, claimedLength); })
    {
    }
    ~SequenceAhead() { wait(); }
    SequenceAhead(const SequenceAhead&) = delete;
    SequenceAhead& operator=(const SequenceAhead&) = delete;

    // Waits for the thread; the offset the letters were read from, -1 when none were.
    qint64 wait()
    {
        if (thread.joinable())
            thread.join();
        return text.ok ? start : -1;
    }
    SequenceText take()
    {
        wait();
        return std::move(text);
    }

private:
    void run(const QString& path, qint64 from, qint64 end, qint64 claimedLength)
    {
        QFile f(path);
        if (!f.open(kReaderOpenMode))
            return;
        if (end < 0 || end > f.size())
            end = f.size();
        const qint64 section = (claimedLength + 59) / 60 * kSequenceLineBytes;
        LineReader in(&f, end);
        const qint64 guess = end - section - kOriginMargin;
        if (!in.seek(qMax(from, guess)))
            return;
        QByteArrayView line;
        // Started inside a line: its rest is no line start.
        if (guess > from && !in.readLine(line))
            return;
        while (in.readLine(line)) {
            if (line.startsWith("ORIGIN")) {
                start = in.position();
                text = readSequenceText(f, start, end, claimedLength);
                return;
            }
        }
    }

    qint64 start = -1;
    SequenceText text;
    std::thread thread;
};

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
    if (!f.open(kReaderOpenMode)) {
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
    if (!f.open(kReaderOpenMode)) {
        errorText = QCoreApplication::translate("FeaturedDocument", "Couldn't open file for reading: %1!")
                        .arg(file.fileName());
        return false;
    }
    LineReader in(&f, getPartEnd());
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
    if (!f.open(kReaderOpenMode)) {
        errorText = trDoc("Couldn't open file for reading: %1!").arg(file.absoluteFilePath());
        return false;
    }
    LineReader in(&f, getPartEnd());
    return readRecord(f, in);
}

bool FeaturedDocument::readRecord(QFile& f, LineReader& in)
{
    errorText.clear();
    if (isLoaded() && featuresLoaded && header != nullptr)
        return true;
    readHeader(in);
    std::unique_ptr<SequenceAhead> ahead;
    // The size of the record decides, not that of the file: the records of a large draft assembly are
    // small.
    const qint64 recordEnd = getPartEnd() >= 0 ? getPartEnd() : f.size();
    if (!isLoaded() && !featuresLoaded && features.isEmpty() && sequenceStart == -1
        && getFormatCode() == DNAUtils::GenBank && recordEnd - getPartOffset() >= aheadSize.load()) {
        ahead = std::make_unique<SequenceAhead>(file.absoluteFilePath(), featureTableStart(), recordEnd,
                                                claimedSequenceLength());
    }
    // With no cancel flag the table read cannot fail on an open file.
    readFeatureTable(in, nullptr);
    errorText.clear();
    if (isLoaded())
        return true;
    if (ahead && sequenceStart >= 0 && ahead->wait() == sequenceStart) {
        SequenceText text = ahead->take();
        const qint64 read = text.bytes.size();
        setLoadedSequence(new SequenceImpl(text.bytes, text.type));
        sequenceRead(read, text.endFound);
        return true;
    }
    ahead.reset();
    return readSequence(f, &in);
}

void FeaturedDocument::setSequenceAheadSize(qint64 bytes)
{
    aheadSize.store(bytes);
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

void FeaturedDocument::warnWhenCutShort(qint64 claimed, qint64 read, bool endFound, const CutShortTexts& texts)
{
    const bool sectionFound = sequenceStart >= 0;
    const auto addWarning = [this](const QString& text) {
        if (!warningText.isEmpty())
            warningText += QLatin1Char('\n');
        warningText += text;
    };
    // A record without a sequence that ends with "//", or claims no length, is an annotation alone (this
    // program writes annotation documents so), not a cut file; but a file that ends inside the line that
    // starts the record has lost all of it.
    if (!sectionFound && (claimed <= 0 || recordEndFound)) {
        if (firstLineCut)
            addWarning(trDoc("File %1 seems cut short: it ends inside the %2 line that starts its last record.")
                           .arg(file.fileName(), QLatin1String(texts.firstLineKey)));
        return;
    }
    if (claimed < 0 || (sectionFound && endFound && read >= claimed))
        return;
    qint64 pastTheEnd = 0;
    for (const Feature* feature : getFeatures()) {
        for (const FeatureLocation* location : feature->getLocations()) {
            if (location->getEnd() > read) {
                ++pastTheEnd;
                break;
            }
        }
    }
    const QString reason = !sectionFound   ? trDoc(texts.noSection)
                           : read < claimed ? trDoc("the sequence ends early")
                                            : trDoc("no closing \"//\" line");
    addWarning(trDoc(texts.warning).arg(file.fileName(), reason).arg(claimed).arg(read).arg(pastTheEnd));
}

bool FeaturedDocument::readSequence(QFile& f, LineReader* in)
{
    if (sequenceStart == -1) {
        if (in != nullptr) {
            findSequenceStart(*in);
        } else {
            LineReader own(&f, getPartEnd());
            findSequenceStart(own);
        }
    }
    if (sequenceStart < 0) {
        setLoadedSequence(new SequenceImpl(QByteArray(), Alphabet::Nucleotides));
        sequenceRead(0, false);
        return true;
    }
    const qint64 recordEnd = getPartEnd() >= 0 ? getPartEnd() : f.size();
    // The table reader read on past the line that opens the section: those bytes are not read again.
    const QByteArrayView head =
        in != nullptr && in->position() == sequenceStart ? in->unreadBytes() : QByteArrayView();
    SequenceText text = readSequenceText(f, sequenceStart, recordEnd, claimedSequenceLength(), head);
    if (!text.ok) {
        errorText = trDoc("Error while reading from file %1!").arg(file.absoluteFilePath());
        return false;
    }
    const qint64 read = text.bytes.size();
    setLoadedSequence(new SequenceImpl(text.bytes, text.type));
    sequenceRead(read, text.endFound);
    return true;
}
