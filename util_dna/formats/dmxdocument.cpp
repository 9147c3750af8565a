/*
 * Reads a DMX match file between two sequences and presents one side of it as a feature document.
 * readDmxFile runs readHeader, readEdges and readLayers in that order on one LineReader. '#' lines
 * form the header, lines of three integers give the matches (edges), and '# LAYER' blocks list
 * edge indices. DmxDocument names itself from the header when constructed. It builds its single
 * feature on the first getFeatures call, with one location per edge on its own side, mirrored when
 * that sequence is reversed and clipped to its size.
 */
#include "dmxdocument.h"

#include "dnautils.h"
#include "filetext_p.h"
#include "linereader_p.h"

#include <util_dna/featureimpl.h>

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QSignalBlocker>

#include <algorithm>
#include <climits>
#include <new>

namespace {

// Why a feature file was not read; the workspace gives the user its own message, so this is for whoever
// asks (QT_LOGGING_RULES="velmora.formats.debug=true").
Q_LOGGING_CATEGORY(lcDmx, "velmora.formats", QtInfoMsg)

// Header and layer lines are read as at most this many characters.
constexpr qsizetype kLineLimit = 255;
// Starting capacity of the edge vector; readEdges grows it by half when full.
constexpr std::size_t kInitialEdges = 4000;
// Nine digits give at most 999,999,999, below INT_MAX, so parseDmxInt cannot overflow.
constexpr qsizetype kMaxIntChars = 9;

QByteArrayView limited(QByteArrayView line)
{
    // Longer lines are cut, not rejected.
    return line.first(qMin(line.size(), kLineLimit));
}

// The value of a header line: the text after its first '=' (the whole line
// when it has none).
QByteArrayView valueOf(QByteArrayView line)
{
    const qsizetype eq = line.indexOf('=');
    return eq >= 0 ? line.sliced(eq + 1) : line;
}

// A path written on Windows separates its folders with '\'.
QString fileNameOf(const QString& path)
{
    // Example: "C:\seq\a.fa" gives "a.fa"; a path with neither separator gives -1 + 1 = 0 and is
    // returned whole.
    const qsizetype cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

bool isYes(QByteArrayView line)
{
    const qsizetype eq = line.indexOf('=');
    // Only the first three characters after the first '=' are stripped and compared, so "=YES"
    // counts and "=NO" does not.
    return eq >= 0 && strippedView(line.sliced(eq + 1).first(qMin<qsizetype>(3, line.size() - eq - 1))) == "YES";
}

bool setLong(QByteArrayView v, qint64& out)
{
    bool ok = false;
    // On a parse failure out keeps its value, so header fields keep the defaults set by reset.
    const qint64 n = v.toByteArray().toLongLong(&ok, 10);
    if (ok)
        out = n;
    return ok;
}

bool setUnsigned(QByteArrayView v, quint32& out)
{
    bool ok = false;
    const uint n = v.toByteArray().toUInt(&ok, 10);
    if (ok)
        out = n;
    return ok;
}

void setParts(QByteArrayView v, QList<quint32>& parts)
{
    parts.clear();
    // simplified collapses whitespace. Example: "3 -1 x 5" gives [3, 5]: signed items, even "+4",
    // and non-numbers are dropped.
    const QList<QByteArray> items = v.toByteArray().simplified().split(' ');
    for (const QByteArray& item : items) {
        bool ok = !item.isEmpty() && item[0] != '+' && item[0] != '-';
        const uint n = ok ? item.toUInt(&ok, 10) : 0;
        if (ok)
            parts.append(n);
    }
}

} // namespace

void DmxSequenceInfo::reset()
{
    displayName.clear();
    file.clear();
    reverse = false;
    size = 0;
    gapSize = 0;
    // -1 marks a missing FRAME line; buildFeatures adds a frame qualifier only for other values.
    frame = -1;
    parts.clear();
}

void DmxLayer::sort()
{
    std::sort(indices.begin(), indices.end());
    sorted = true;
}

bool parseDmxInt(const char* text, qsizetype length, int& out)
{
    if (length <= 0 || length > kMaxIntChars)
        return false;
    // '-' is accepted only as the first character. Example: "-42" gives -42, "4-2" fails.
    qsizetype i = text[0] == '-' ? 1 : 0;
    int n = 0;
    for (; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        n = n * 10 + (text[i] - '0');
    }
    out = text[0] == '-' ? -n : n;
    return true;
}

DmxData::DmxData()
{
    resetLayers();
}

void DmxData::resetLayers()
{
    layers.clear();
    // Layer 0 is this enabled "All matches" layer; readLayers sends a BASE block's ENABLED line to
    // it.
    layers.push_back(std::make_unique<DmxLayer>(QCoreApplication::translate("DmxDocument", "All matches"), true, true));
}

bool DmxData::readHeader(LineReader& in)
{
    sequence1.reset();
    sequence2.reset();
    bool file1 = false;
    bool file2 = false;
    bool size1 = false;
    bool size2 = false;
    bool w = false;
    bool k = false;
    QByteArrayView line;
    // The header ends at the first line not starting with '#', which is consumed, or at end of
    // file.
    while (in.readLine(line)) {
        if (!line.startsWith('#'))
            break;
        line = limited(line);
        const QByteArrayView v = strippedView(valueOf(line));
        // Maps a key pair onto the first or second sequence, or nullptr when neither prefix
        // matches.
        const auto forSequence = [&](const char* key1, const char* key2) -> DmxSequenceInfo* {
            if (line.startsWith(key1))
                return &sequence1;
            if (line.startsWith(key2))
                return &sequence2;
            return nullptr;
        };
        DmxSequenceInfo* s = nullptr;
        if (line.startsWith("# DMX VERSION")) {
            setLong(v, version);
        } else if ((s = forSequence("# FILE1", "# FILE2")) != nullptr) {
            s->file = fileText(v);
            // A DISPLAY_NAME line wins in either order: it overwrites this name, and this name is
            // set only when none exists.
            if (s->displayName.isEmpty())
                s->displayName = fileNameOf(s->file);
            (s == &sequence1 ? file1 : file2) = true;
        } else if ((s = forSequence("# REV1", "# REV2")) != nullptr
                   || (s = forSequence("# COMPL1", "# COMPL2")) != nullptr) {
            // REV and COMPL lines both set reverse, and once set it stays set.
            s->reverse = s->reverse || isYes(line);
        } else if ((s = forSequence("# DISPLAY_NAME1", "# DISPLAY_NAME2")) != nullptr) {
            s->displayName = fileText(v);
        } else if ((s = forSequence("# SIZE1", "# SIZE2")) != nullptr) {
            (s == &sequence1 ? size1 : size2) = setLong(v, s->size);
        } else if ((s = forSequence("# FRAME1", "# FRAME2")) != nullptr) {
            setLong(v, s->frame);
        } else if ((s = forSequence("# GAPSIZE1", "# GAPSIZE2")) != nullptr) {
            setLong(v, s->gapSize);
        } else if ((s = forSequence("# PARTS1", "# PARTS2")) != nullptr) {
            setParts(valueOf(line), s->parts);
        } else if (line.startsWith("# W")) {
            w = setUnsigned(v, W);
        } else if (line.startsWith("# K")) {
            k = setUnsigned(v, K);
        } else if (line.startsWith("# SEQ_TYPE")) {
            setUnsigned(v, sequenceType);
        }
    }
    // A missing or empty PARTS line becomes the single part 0.
    for (DmxSequenceInfo* s : {&sequence1, &sequence2}) {
        if (s->parts.isEmpty())
            s->parts.append(0);
    }
    // FILE, SIZE, W and K lines of both sequences are required; all others are optional.
    return file1 && file2 && size1 && size2 && w && k;
}

bool DmxData::readEdges(LineReader& in)
{
    try {
        edges.clear();
        edges.reserve(kInitialEdges);
        QByteArrayView line;
        while (in.readLine(line)) {
            if (line.startsWith('#'))
                break;
            int numbers[3];
            int found = 0;
            qsizetype i = 0;
            bool valid = true;
            // Up to three blank-separated tokens are parsed and further tokens ignored. Example:
            // "10 200 -15 x" gives {10, 200, -15}, while "10 200" or "10 2a 5" is skipped.
            while (valid && found < 3) {
                while (i < line.size() && isBlankByte(line[i]))
                    ++i;
                if (i == line.size())
                    break;
                const qsizetype begin = i;
                while (i < line.size() && !isBlankByte(line[i]))
                    ++i;
                valid = parseDmxInt(line.data() + begin, i - begin, numbers[found]);
                ++found;
            }
            if (!valid || found < 3)
                continue;
            // Grows by half its size, so a file of many edges is read in
            // linear time.
            if (edges.size() == edges.capacity())
                edges.reserve(edges.capacity() + edges.capacity() / 2);
            edges.push_back(DmxEdge{numbers[0], numbers[1], numbers[2]});
        }
        edges.shrink_to_fit();
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool DmxData::readLayers(LineReader& in)
{
    resetLayers();
    std::unique_ptr<DmxLayer> layer;
    bool inBlock = false;
    QByteArrayView line;
    while (in.readLine(line)) {
        line = limited(line);
        if (!inBlock) {
            if (!line.startsWith("# LAYER"))
                continue;
            // The name is what follows the 8 characters of "# LAYER ", stripped.
            const QString name = fileText(strippedView(line.sliced(qMin<qsizetype>(8, line.size()))));
            inBlock = true;
            // A BASE block leaves layer null, so its ENABLED line goes to the All matches layer
            // and its index lines are ignored.
            if (name != QLatin1String("BASE"))
                layer = std::make_unique<DmxLayer>(name, true, false);
            continue;
        }
        DmxLayer* target = layer ? layer.get() : layers.front().get();
        if (line.startsWith("# ENABLED")) {
            // The flag is read from the three characters at position 10 onward.
            const QByteArrayView flag = line.size() > 10 ? line.sliced(10).first(qMin<qsizetype>(3, line.size() - 10))
                                                         : QByteArrayView();
            target->setEnabled(strippedView(flag) == "YES");
        } else if (line.startsWith("# END LAYER")) {
            // Empty layers are dropped; kept ones are sorted before use.
            if (layer && !layer->indices.empty()) {
                layer->sort();
                layers.push_back(std::move(layer));
            }
            layer.reset();
            inBlock = false;
        } else if (layer) {
            bool ok = false;
            const qint64 n = strippedView(line).toByteArray().toLongLong(&ok, 10);
            // Example: with 5 edges, an index of 7 or -1 is ignored, so every kept index names a
            // read edge.
            if (ok && n >= 0 && n < qint64(edges.size()))
                layer->append(int(n));
        }
    }
    // A block unterminated at end of file is freed with layer and never listed.
    return true;
}

DmxData* readDmxFile(const QFileInfo& fileInfo)
{
    const QFileInfo info(fileInfo.absoluteFilePath());
    const QByteArray path = QFile::encodeName(info.absoluteFilePath());
    if (!info.exists() || !info.isReadable() || info.isDir()) {
        qCDebug(lcDmx, "This file either doesn't exist or isn't readable:\n\t%s!", path.constData());
        return nullptr;
    }
    QFile f(info.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly)) {
        qCDebug(lcDmx, "Coudn't open file for reading: %s", path.constData());
        return nullptr;
    }
    // data frees itself on every early return; release hands ownership to the caller.
    auto data = std::make_unique<DmxData>();
    LineReader in(&f);
    if (!data->readHeader(in)) {
        qCDebug(lcDmx, "error reading header");
        return nullptr;
    }
    if (!data->readEdges(in)) {
        qCDebug(lcDmx, "error reading edges");
        return nullptr;
    }
    if (!data->readLayers(in)) {
        qCDebug(lcDmx, "error reading layers");
        return nullptr;
    }
    return data.release();
}

DmxDocument::DmxDocument(const QFileInfo& file, int side) : FeatureSource(DNAUtils::Dmx), file(file), side(side)
{
    // Named now, from the header alone, so that the document has its name
    // before anyone asks for the features.
    QFile f(file.absoluteFilePath());
    // A side other than 0 or 1, or a file that cannot be opened, leaves the name empty.
    if (side < 0 || side > 1 || !f.open(QIODevice::ReadOnly))
        return;
    LineReader in(&f);
    DmxData header;
    if (header.readHeader(in))
        composeName(side == 0 ? header.sequence2 : header.sequence1, header.K, header.W);
}

void DmxDocument::composeName(const DmxSequenceInfo& other, quint32 k, quint32 w)
{
    // Example: other named "chr2" with K 3 and W 20, reversed, gives "DMX chr2 3/20 rev".
    QString name = QStringLiteral("DMX ") + other.displayName + QStringLiteral(" %1/%2 ").arg(k).arg(w);
    if (other.reverse)
        name += QStringLiteral("rev");
    setName(name);
}

const FeatureVector& DmxDocument::getFeatures() const
{
    // Built on first use; built stays false on failure, so a later call reads the file again.
    if (!built) {
        auto* self = const_cast<DmxDocument*>(this);
        self->built = self->buildFeatures();
    }
    return FeatureSource::getFeatures();
}

bool DmxDocument::buildFeatures()
{
    // The whole file is read again here, not only the header.
    const std::unique_ptr<DmxData> data(readDmxFile(file));
    if (!data || side < 0 || side > 1)
        return false;
    const DmxSequenceInfo& own = side == 0 ? data->sequence1 : data->sequence2;
    const DmxSequenceInfo& other = side == 0 ? data->sequence2 : data->sequence1;
    composeName(other, data->K, data->W);

    // One feature carries every match as a location, with the qualifiers below describing the
    // comparison.
    auto* feature = new FeatureImpl;
    feature->setKey(other.displayName);
    feature->addQualifier(QStringLiteral("compared_with"), other.file);
    if (own.reverse)
        feature->addQualifier(QStringLiteral("rev_compl"), QStringLiteral("yes"));
    if (other.reverse)
        feature->addQualifier(QStringLiteral("compared_with_rev_compl"), QStringLiteral("yes"));
    if (own.frame != -1)
        feature->addQualifier(QStringLiteral("frame"), QString::number(own.frame));
    if (other.frame != -1)
        feature->addQualifier(QStringLiteral("compared_with_frame"), QString::number(other.frame));
    if (own.gapSize > 0)
        feature->addQualifier(QStringLiteral("gap size"), QString::number(own.gapSize));
    feature->addQualifier(QStringLiteral("min_match_len"), QString::number(data->W));
    feature->addQualifier(QStringLiteral("max_mismatches"), QString::number(data->K));
    // Counts all edges read, including those later skipped.
    feature->addQualifier(QStringLiteral("matches"), QString::number(data->edges.size()));

    // Every bound is computed in 64 bits and kept inside the own sequence: an
    // edge that lies outside it or is empty is left out, one that crosses its
    // end is cut. The file's size is bounded first, so that mirroring a match
    // cannot overflow; past the bound every mirrored match lies outside the
    // sequence all the same.
    constexpr qint64 kSizeBound = qint64(1) << 40;
    // Example: a size of 2^50 becomes 2^40. Edge fields are ints, so ownSize - start + 1 - len
    // stays near ±(2^40 + 2^32) and cannot overflow.
    const qint64 ownSize = qBound(-kSizeBound, own.size, kSizeBound);
    // Capping at INT_MAX makes the int casts of the bounds exact.
    const qint64 size = qMin<qint64>(ownSize, INT_MAX);
    QList<QPair<int, int>> ranges;
    ranges.reserve(qsizetype(data->edges.size()));
    skippedEdges = 0;
    clippedEdges = 0;
    for (const DmxEdge& edge : data->edges) {
        const qint64 start = side == 0 ? edge.first : edge.second;
        const qint64 len = edge.length;
        qint64 from = 0;
        qint64 to = 0;
        // A negative length ends at start. Example: start 50, length -5 gives [45, 50).
        if (len < 0) {
            from = start + len;
            to = start;
        } else if (own.reverse) {
            from = ownSize - start + 1 - len;
            to = ownSize - start + 1;
        } else {
            from = start;
            to = start + len;
        }
        const qint64 clippedFrom = qMax<qint64>(from, 0);
        const qint64 clippedTo = qMin(to, size);
        // Example with size 100: start 98, length 5 becomes [98, 100) and counts as cut; start 120
        // is empty after clipping and is skipped.
        if (clippedFrom >= clippedTo) {
            ++skippedEdges;
            continue;
        }
        if (clippedFrom != from || clippedTo != to)
            ++clippedEdges;
        ranges.append(qMakePair(int(clippedFrom), int(clippedTo)));
    }
    if (skippedEdges > 0 || clippedEdges > 0)
        qWarning("%s: %d matches outside the sequence or empty were left out, %d were cut to it",
                 qPrintable(file.fileName()), skippedEdges, clippedEdges);
    feature->addLocations(ranges);

    // Matches read from the file are not an edit of the document.
    {
        const QSignalBlocker blocker(this);
        setDirty(true);
    }
    // setDirty(true) has already run silently, so addFeature's own call changes nothing and emits
    // no toggle, while si_onFeatureAdded still goes out. The blocked setDirty(false) then leaves
    // the document unmodified without a signal.
    addFeature(feature, nullptr, false);
    {
        const QSignalBlocker blocker(this);
        setDirty(false);
    }
    return true;
}
