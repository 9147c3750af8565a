#pragma once

#include <openapi/featurevector.h>

#include <QString>

class Feature;

// The qualifier text of the create-feature dialog: one "/name=value" line per qualifier.
//
// It is read line by line rather than by the GenBank qualifier parser, which starts a new qualifier
// at every "/": a value such as a web address or "and/or" must come back whole. A line that begins
// with "/" (blanks before it allowed) opens a qualifier; its name runs to the first "=", its value
// is the rest of the line exactly as typed; a line without "=" gives a qualifier with no value. A
// line that does not begin with "/" continues the value above it, joined by one blank as a GenBank
// reader joins free text (a translation's letters run on without one), so a value typed over
// several lines comes back from a saved file as it was entered. Blank lines are skipped.
class QualifierText {
public:
    // The text shown for these qualifiers, each line ending in a line feed. Nothing is hidden: a
    // qualifier left out of the text would be deleted when the edited text is applied.
    static QString compose(const FeatureQualifierVector& qualifiers);

    // Adds the qualifiers of text to target in text order. False, and target unchanged, when a line
    // cannot be read: text before the first qualifier, an empty name, a name with a blank or a
    // double quote (neither survives a saved file), or a line continuing a qualifier that has no "=".
    static bool read(const QString& text, Feature* target);
};
