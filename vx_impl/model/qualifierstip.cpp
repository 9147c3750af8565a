/*
 * Builds a feature's tool tip as one rich-text block that does not wrap, with a line break between
 * qualifiers.
 */
#include "qualifierstip.h"

#include <openapi/feature.h>
#include <openapi/featurequalifier.h>

QString QualifiersTip::text(const Feature* feature)
{
    QString text = QStringLiteral("<nobr>");
    bool first = true;
    for (const FeatureQualifier* q : feature->getQualifiers()) {
        if (!first)
            text += QStringLiteral("<br>");
        first = false;
        QString value = q->getValue();
        // The value is cut before it is escaped, so the limit counts raw characters and an entity
        // such as &amp; is never split.
        if (value.size() > maxValueLength)
            value = value.left(maxValueLength) + QStringLiteral(" ...");
        text += QStringLiteral("<b>") + q->getName().toHtmlEscaped() + QStringLiteral("</b> = ") + value.toHtmlEscaped();
    }
    return text + QStringLiteral("</nobr>");
}
