#include "featuretablereader_p.h"

#include "filetext_p.h"
#include "linereader_p.h"

#include <util_dna/featureimpl.h>
#include <util_dna/locationtext.h>

#include <climits>

namespace {

constexpr qsizetype kKeyColumn = 5;
constexpr qsizetype kTextColumn = 21;

// Joined without a separator: the text of a location or a translation never
// holds a blank, so a line break inside it is only layout.
bool joinsWithoutBlank(QByteArrayView name)
{
    return name == "translation";
}

} // namespace

bool FeatureTableReader::nextLine()
{
    QByteArrayView view;
    if (endOfRecord || !in.readLine(view))
        return false;
    if (layout == EMBLLayout && (view.startsWith("SQ") || view.startsWith("//"))) {
        endOfRecord = true;
        return false;
    }
    if (layout == EMBLLayout) {
        emblLine = view.toByteArray();
        for (qsizetype i = 0; i < 2 && i < emblLine.size(); ++i)
            emblLine[i] = ' ';
        line = emblLine;
    } else {
        line = view;
    }
    return true;
}

QString FeatureTableReader::sharedName(QByteArrayView name)
{
    // Looked up without copying the bytes.
    auto it = names.constFind(QByteArray::fromRawData(name.data(), name.size()));
    if (it != names.constEnd())
        return it.value();
    // The program-wide shared text, so that features take it as it is (see setSharedKey).
    const QString text = ::sharedName(fileText(name));
    names.insert(name.toByteArray(), text);
    return text;
}

bool FeatureTableReader::isContinuation() const
{
    return line.size() > kTextColumn && isBlankByte(line[0]) && isBlankByte(line[kKeyColumn])
           && line[kTextColumn] != '/';
}

bool FeatureTableReader::read(const bool* cancel, FeatureVector& out)
{
    bool inTable = false;
    for (;;) {
        if (cancel != nullptr && *cancel)
            return false;
        if (!nextLine())
            return true;
        if (line.startsWith("//"))
            return true;
        if (!inTable) {
            if (layout == GenBankLayout && line.startsWith("FEATURES")) {
                inTable = true;
            } else if (layout == EMBLLayout && line.startsWith("     Key")) {
                inTable = true;
            } else if (layout == GenBankLayout && line.startsWith("ORIGIN")) {
                originEnd = in.position();
                return true;
            }
            continue;
        }
        if (line.isEmpty())
            continue;
        if (!isBlankByte(line[0])) {
            // The writer puts a BASE COUNT line between the table and ORIGIN: the section is found
            // here all the same, not by a second pass over the record.
            if (layout == GenBankLayout && line.startsWith("BASE COUNT")) {
                if (!nextLine())
                    return true;
                if (!line.startsWith("ORIGIN")) {
                    in.unreadLine();
                    return true;
                }
            }
            if (layout == GenBankLayout && line.startsWith("ORIGIN"))
                originEnd = in.position();
            return true;
        }
        if (line.size() > kKeyColumn && !isBlankByte(line[kKeyColumn]))
            readFeature(out);
    }
}

void FeatureTableReader::readFeature(FeatureVector& out)
{
    // The key is the whole word from column 5, so keys of 16 to 20 letters
    // survive; such a key ends at or after column 21, and its location follows
    // it after blanks (older files of ours have it on the next line instead).
    // Columns count letters: a key beyond ASCII takes more bytes than letters,
    // so the location may start a few bytes after column 21.
    qsizetype keyEnd = kKeyColumn;
    while (keyEnd < line.size() && !isBlankByte(line[keyEnd]))
        ++keyEnd;
    qsizetype locationStart = qMax(keyEnd, kTextColumn);
    while (locationStart < line.size() && isBlankByte(line[locationStart]))
        ++locationStart;
    const QString key = sharedName(line.sliced(kKeyColumn, keyEnd - kKeyColumn));
    // The two text buffers are reused from feature to feature: their memory
    // is allocated once per table, not once per line.
    QByteArray& location = locationBuffer;
    location.resize(0);
    // The feature's lines as read, kept until its location is known to be placeable; the buffer is
    // reused from feature to feature, as the two above.
    QByteArray& lines = linesBuffer;
    lines.resize(0);
    lines.append(line.data(), line.size()).append('\n');
    if (line.size() > locationStart)
        location.append(line.sliced(locationStart));
    bool more = nextLine();
    while (more && isContinuation()) {
        location.append(line.sliced(kTextColumn));
        lines.append(line.data(), line.size()).append('\n');
        more = nextLine();
    }
    auto* feature = new FeatureImpl;
    feature->setSharedKey(key);
    // order() lists its ranges like join(); read them so the feature is not
    // lost, while its text keeps the file's form and is written back as read.
    QByteArray& parsed = parseBuffer;
    parsed.resize(0);
    parsed.append(location);
    if (parsed.contains("order("))
        parsed.replace("order(", "join(");
    if (parsed.size() > INT_MAX || !parseLocation(feature, parsed.constData(), int(parsed.size()))) {
        delete feature;
        // Its qualifier lines go with it; the next feature line ends them.
        while (more && !line.isEmpty() && isBlankByte(line[0])
               && (line.size() <= kKeyColumn || isBlankByte(line[kKeyColumn]))) {
            lines.append(line.data(), line.size()).append('\n');
            more = nextLine();
        }
        unplaced.append(lines);
        ++unplacedFeatures;
        if (more)
            in.unreadLine();
        return;
    }
    feature->setLocationText(texts.text(location));
    qualifierTexts.clear();
    while (more && line.size() > kTextColumn && isBlankByte(line[0]) && isBlankByte(line[kKeyColumn])
           && line[kTextColumn] == '/') {
        QByteArray& text = textBuffer;
        text.resize(0);
        text.append(line.sliced(kTextColumn + 1));
        const qsizetype eq = text.indexOf('=');
        const QByteArrayView name = eq >= 0 ? QByteArrayView(text).first(eq) : QByteArrayView(text);
        const QString nameText = sharedName(name);
        const bool plainJoin = joinsWithoutBlank(name);
        more = nextLine();
        while (more && isContinuation()) {
            // Free text broken at a blank keeps the blank at the line end; an
            // outside writer drops it, so it comes back here.
            if (!plainJoin && !text.isEmpty() && !isBlankByte(text.back()))
                text.append(' ');
            text.append(line.sliced(kTextColumn));
            more = nextLine();
        }
        QByteArrayView value;
        if (eq >= 0)
            value = QByteArrayView(text).sliced(eq + 1);
        while (!value.isEmpty() && isBlankByte(value.back()))
            value.chop(1);
        // Flags such as /pseudo have no value and are kept as an empty one.
        qualifierTexts.append(qMakePair(nameText, texts.text(value)));
    }
    feature->addSharedQualifiers(qualifierTexts);
    out.append(feature);
    if (more)
        in.unreadLine();
}
