/*
 * Converts feature locations between their list form and their text form. formatLocationText wraps
 * 1-based closed ranges in complement( and join( as needed. parseLocation reads such text back
 * with a small state machine over its characters. The machine keeps a mode (between tokens, inside
 * a number, after a separator), the pending first and second bounds and the count of separator
 * dots. Each finished range goes to addParsedLocation, which turns it into 0-based half-open
 * positions and drops bounds it cannot hold.
 */
#include "locationtext.h"

#include <openapi/featurelocation.h>

#include <QtGlobal>

#include <climits>
#include <cstring>

QString formatLocationText(bool complement, const FeatureLocationVector& locations)
{
    QString text;
    if (complement)
        text += QLatin1String("complement(");
    // With no locations only the complement wrapper is written, so the result is either
    // "complement()" or an empty text.
    if (locations.isEmpty()) {
        if (complement)
            text += QLatin1Char(')');
        return text;
    }
    // A single range gets no join wrapper.
    const bool join = locations.size() > 1;
    if (join)
        text += QLatin1String("join(");
    for (qsizetype i = 0; i < locations.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        // Positions are 0-based and half-open; the text form is 1-based and closed.
        text += QString::number(qint64(locations[i]->getStart()) + 1);
        text += QLatin1String("..");
        text += QString::number(locations[i]->getEnd());
    }
    if (join)
        text += QLatin1Char(')');
    if (complement)
        text += QLatin1Char(')');
    return text;
}

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Numbers saturate just above INT_MAX, which is enough to reject them.
constexpr qint64 kTooLarge = qint64(INT_MAX) + 1;

void addParsedLocation(Feature* target, qint64 first, qint64 last)
{
    // The text is 1-based: 0 names no base, and a bound beyond the int range
    // cannot be held by a location.
    if (first < 1 || last < 1 || first >= kTooLarge || last >= kTooLarge) {
        qWarning("Location bound out of range: %lld..%lld, location skipped", first, last);
        return;
    }
    // A 1-based closed range becomes half-open and 0-based: 5..10 gives start 4 and end 10.
    target->addLocation(int(first - 1), int(last));
}

} // namespace

bool parseLocation(Feature* target, const char* text, int length)
{
    if (target == nullptr || text == nullptr || length <= 0)
        return false;
    int begin = 0;
    int end = length;
    // Blanks are trimmed at both ends. An all-blank text fails before target's strand flag is
    // touched.
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    if (begin == end)
        return false;

    // Cleared first; a complement( found later in the text sets it again.
    target->setComplement(false);

    enum Mode { BetweenTokens, InNumber, AfterSeparator };
    Mode mode = BetweenTokens;
    qint64 first = -1;
    qint64 second = -1;
    qint64 number = 0;
    int dots = 0;

    auto startNumber = [&](char c) {
        mode = InNumber;
        number = c - '0';
    };
    // Ends the pending number at ',' or ')' or at the end of the text.
    auto finishLocation = [&]() {
        // A lone number names a single base: 7 adds 7..7.
        if (first < 0)
            addParsedLocation(target, number, number);
        else
            addParsedLocation(target, first, number);
    };

    int i = begin;
    for (; i < end; ++i) {
        const char c = text[i];
        if (c == 'j') {
            // At least one character must follow "join(". Adding 4 here and the loop's ++i lands
            // just past the bracket; any other word starting with j ends the parse.
            if (end - i >= 6 && std::memcmp(text + i, "join(", 5) == 0) {
                i += 4;
                continue;
            }
            break;
        }
        if (c == 'c') {
            // Same skip as for join: 10 here plus the loop's ++i passes the 11 characters of
            // "complement(".
            if (end - i >= 12 && std::memcmp(text + i, "complement(", 11) == 0) {
                target->setComplement(true);
                i += 10;
                continue;
            }
            break;
        }
        if (isDigit(c)) {
            if (mode == InNumber) {
                // Saturating at kTooLarge keeps the value from overflowing; addParsedLocation then
                // rejects it.
                number = qMin(number * 10 + (c - '0'), kTooLarge);
            } else if (mode == AfterSeparator && dots == 1) {
                // A second bound already stored means a range was just closed by a single dot. The
                // digits then start a fresh number, and first stays set.
                if (second >= 0) {
                    second = -1;
                    startNumber(c);
                } else {
                    // A single dot between two numbers inside brackets, as in
                    // (23.45)..600: the first number is the bound, the digits
                    // after the dot and the closing character are skipped.
                    int k = i;
                    while (k < end && isDigit(text[k]))
                        ++k;
                    // When fewer than three characters follow the closing character, or a comma
                    // follows it, the digits start a new number instead.
                    if (end - (k + 1) >= 3 && text[k + 1] != ',') {
                        i = k;
                        mode = BetweenTokens;
                    } else {
                        startNumber(c);
                    }
                }
            } else {
                startNumber(c);
            }
            continue;
        }
        if (c == '.' || c == '^') {
            if (mode == InNumber) {
                if (first < 0)
                    first = number;
                else
                    second = number;
                // When first was already set, the number just ended is the second bound and the
                // range is added at once. Mode then leaves InNumber, so a later ',' or ')' adds
                // nothing more.
                if (second != -1)
                    addParsedLocation(target, first, second);
            } else if (mode == AfterSeparator) {
                ++dots;
                continue;
            }
            mode = AfterSeparator;
            // '^' counts as a full separator: dots starts at 2, so the single-dot bracket rule
            // never applies to 10^11, which reads as 10..11.
            dots = c == '.' ? 1 : 2;
            continue;
        }
        if (c == ',' || c == ')') {
            if (mode == InNumber)
                finishLocation();
            mode = BetweenTokens;
            // Both bounds are cleared at each ',' or ')' so that the next range starts fresh.
            first = -1;
            second = -1;
            continue;
        }
        // Brackets and the partial markers carry no position and leave first as it is, so
        // "<1..>200" reads as 1..200.
        if (c == '(' || c == '<' || c == '>') {
            mode = BetweenTokens;
            continue;
        }
        // Any other character ends the parse; locations already added stay on target.
        break;
    }
    // A number still pending at the end of the text closes the last range.
    if (mode == InNumber)
        finishLocation();
    return !target->getLocations().isEmpty();
}
