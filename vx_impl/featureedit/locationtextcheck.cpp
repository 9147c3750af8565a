/*
 * Checks typed location text such as "complement(join(1..5,8..9))" against a sequence length.
 * cleaned drops blanks and turns the text into bytes, Reader parses it into zero-based ranges, and
 * check tests each range for order and bounds.
 */
#include "locationtextcheck.h"

#include <QList>

#include <climits>

namespace {

// Numbers saturate just above INT_MAX: no location can reach that far.
constexpr qint64 kTooLarge = qint64(INT_MAX) + 1;

// A half-open range: start is the zero-based first base, end one past the last.
struct Range {
    qint64 start;
    qint64 end;
};

// A recursive-descent reader of the grammar in the header; every method returns false at the first
// character that does not fit.
class Reader {
public:
    // Holds a reference, so the byte array must outlive the Reader; check declares text before
    // reader.
    explicit Reader(const QByteArray& text) : text(text) {}

    bool readAll(QList<Range>& ranges)
    {
        if (take("complement(")) {
            if (!readInner(ranges) || !take(")"))
                return false;
        } else if (!readInner(ranges)) {
            return false;
        }
        // All text must be used up; trailing characters make the whole text invalid.
        return pos == text.size();
    }

private:
    bool readInner(QList<Range>& ranges)
    {
        if (take("join(")) {
            return readList(ranges) && take(")");
        }
        return readList(ranges);
    }

    bool readList(QList<Range>& ranges)
    {
        do {
            qint64 first = 0;
            if (!readBound(first))
                return false;
            qint64 last = first;
            // "^" is read like "..", and a single number stands for a one-base range.
            if (take("..") || take("^")) {
                if (!readBound(last))
                    return false;
            }
            // Turns one-based inclusive bounds into a half-open range: "10..20" becomes {9, 20},
            // and "5" becomes {4, 5}.
            ranges.append({first - 1, last});
        } while (take(","));
        return true;
    }

    bool readBound(qint64& number)
    {
        // A leading "<" or ">" is skipped; at least one digit must follow it.
        if (pos < text.size() && (text[pos] == '<' || text[pos] == '>'))
            ++pos;
        const qsizetype begin = pos;
        number = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Saturates at kTooLarge, so a huge number is reported out of range and does not
            // overflow.
            number = qMin(number * 10 + (text[pos] - '0'), kTooLarge);
            ++pos;
        }
        return pos > begin;
    }

    bool take(const char* word)
    {
        const QByteArrayView w(word);
        // On a mismatch pos stays put, so the caller can try another word.
        if (QByteArrayView(text).sliced(pos).startsWith(w)) {
            pos += w.size();
            return true;
        }
        return false;
    }

    const QByteArray& text;
    qsizetype pos = 0;
};

} // namespace

QByteArray LocationTextCheck::cleaned(const QString& typed)
{
    QByteArray out;
    out.reserve(typed.size());
    for (const QChar c : typed) {
        if (c.isSpace())
            continue;
        // Location text is plain ASCII; anything else cannot be read and is kept so the check fails.
        out.append(c.unicode() < 128 ? char(c.unicode()) : '?');
    }
    return out;
}

LocationTextCheck::Result LocationTextCheck::check(const QString& typed, qint64 sequenceLength)
{
    const QByteArray text = cleaned(typed);
    QList<Range> ranges;
    Reader reader(text);
    // Text that is empty after removing blanks is Invalid.
    if (text.isEmpty() || !reader.readAll(ranges))
        return Invalid;
    for (const Range& r : std::as_const(ranges)) {
        // A reversed range such as "20..10" becomes {19, 10} and is Invalid.
        if (r.start >= r.end)
            return Invalid;
        // A negative length means no known sequence; the limit is then INT_MAX.
        const qint64 limit = sequenceLength >= 0 ? sequenceLength : kTooLarge - 1;
        // "0" gives start -1, and with length 100, "95..101" gives end 101; both are OutOfRange.
        if (r.start < 0 || r.end > limit)
            return OutOfRange;
    }
    return Valid;
}
