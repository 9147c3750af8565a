#pragma once

#include <QString>

class Feature;

// The tool tip that the feature table and the sequence views show for a feature: its qualifiers as
// rich text, one per line, name in bold; names and values are escaped and long values cut.
namespace QualifiersTip {

// Values longer than this are cut to it and followed by " ...".
constexpr int maxValueLength = 40;

QString text(const Feature* feature);

} // namespace QualifiersTip
