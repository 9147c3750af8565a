/*
 * Turns a feature's qualifiers into editable "/name=value" lines and back. compose writes one line
 * per qualifier. read collects every qualifier of the text in a pending list before adding any, so
 * a bad line leaves the feature untouched. It folds each continuation line into the qualifier last
 * opened.
 */
#include "qualifiertext.h"

#include <openapi/feature.h>
#include <openapi/featurequalifier.h>

#include <QList>
#include <QStringList>

namespace {

// A qualifier read from the text but not yet added. hasValue tells "/name" (no "=") from "/name=",
// whose value is empty.
struct PendingQualifier {
    QString name;
    QString value;
    bool hasValue = false;
};

// Rejects an empty name, and any name holding whitespace or a double quote.
bool isAllowedName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (c.isSpace() || c == QLatin1Char('"'))
            return false;
    }
    return true;
}

} // namespace

QString QualifierText::compose(const FeatureQualifierVector& qualifiers)
{
    QString text;
    for (const FeatureQualifier* q : qualifiers)
        text += QLatin1Char('/') + q->getName() + QLatin1Char('=') + q->getValue() + QLatin1Char('\n');
    return text;
}

bool QualifierText::read(const QString& text, Feature* target)
{
    if (target == nullptr)
        return false;
    QList<PendingQualifier> pending;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // A saved file keeps no blank at the end of a value.
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        // The name starts after the first "/" of the untrimmed line, so blanks before it are
        // skipped. Only the first "=" splits: "  /note=a=b" gives name "note" and value "a=b".
        if (trimmed.startsWith(QLatin1Char('/'))) {
            const qsizetype slash = line.indexOf(QLatin1Char('/'));
            const QString item = line.mid(slash + 1);
            const qsizetype eq = item.indexOf(QLatin1Char('='));
            PendingQualifier q;
            q.name = eq >= 0 ? item.left(eq) : item;
            if (!isAllowedName(q.name))
                return false;
            q.hasValue = eq >= 0;
            if (q.hasValue)
                q.value = item.mid(eq + 1);
            pending.append(q);
            continue;
        }
        // A continuation line needs an open qualifier that has a value. "/pseudo" followed by "x"
        // fails the whole read.
        if (pending.isEmpty() || !pending.last().hasValue)
            return false;
        PendingQualifier& last = pending.last();
        // "/note=first" then "second" gives "first second". A translation's "MKV" then "LLA" gives
        // "MKVLLA". An empty value gets no leading blank.
        const bool runsOn = last.name == QLatin1String("translation");
        if (!runsOn && !last.value.isEmpty() && !last.value.back().isSpace())
            last.value += QLatin1Char(' ');
        last.value += trimmed;
    }
    // Reached only when every line was read, so target gets all qualifiers or none. A qualifier
    // without "=" gets a null QString as its value.
    for (const PendingQualifier& q : std::as_const(pending))
        target->addQualifier(q.name, q.hasValue ? q.value : QString());
    return true;
}
