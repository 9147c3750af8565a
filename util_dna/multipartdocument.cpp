/*
 * Builds one feature per record of a multi-record file, each located where that record lies in the
 * joined sequence, and hands them all to the feature source in one call.
 */
#include "multipartdocument.h"

#include <QCoreApplication>

#include <climits>

MultiPartDocument::MultiPartDocument(const QString& name, const QString& key,
                                     const QList<MultiDocPartRef>& parts, int gap)
    : FeatureSource(0)
{
    setName(name);
    if (!parts.isEmpty())
        file = parts.first().file;
    FeatureVector built;
    built.reserve(parts.size());
    qint64 position = 0;
    for (const MultiDocPartRef& part : parts) {
        // A negative gap stops the loop at the first record, so no features are made at all.
        if (gap < 0) {
            errorText = QCoreApplication::translate("DNAUtils", "Illegal gap size %1").arg(gap);
            break;
        }
        // Position is 64-bit so this check cannot overflow itself. A failing record ends the loop,
        // and the features built before it are kept.
        if (part.length < 0 || position + part.length > INT_MAX) {
            errorText = QCoreApplication::translate("DNAUtils", "Record %1 does not fit into the joined sequence")
                            .arg(part.index + 1);
            break;
        }
        auto* f = new FeatureImpl;
        f->setKey(key);
        f->addLocation(int(position), int(position + part.length));
        f->addQualifier(QStringLiteral("partNum"), QString::number(part.index + 1));
        f->addQualifier(QStringLiteral("partLen"), QString::number(part.length));
        if (!part.name.isEmpty())
            f->addQualifier(QStringLiteral("partInfo"), part.name);
        built.append(f);
        // Example: lengths 100 and 50 with gap 10 give locations [0,100) and [110,160).
        position += qint64(part.length) + gap;
    }
    addFeatures(built, nullptr, false);
}
