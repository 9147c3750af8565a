#pragma once

#include "util_dna_global.h"

#include <openapi/feature.h>
#include <openapi/featurevector.h>

#include <QString>

// The text form of a feature's location: complement(join(1..10,21..30)). Each
// location is written as start + 1, "..", end, so one base reads 5..5.
UTIL_DNA_EXPORT QString formatLocationText(bool complement, const FeatureLocationVector& locations);

// Reads a location text into the locations and strand flag of target (which
// normally has no locations yet). Understands join(...), complement(...), ranges
// a..b and a^b, single bases, and the partial markers < and >. Stops at the first
// character it does not understand; locations read before that point stay on
// target. A bound of 0 or beyond the int range drops its location with a
// warning line. Returns true when target has at least one location afterwards.
UTIL_DNA_EXPORT bool parseLocation(Feature* target, const char* text, int length);
