#pragma once

#include <QFile>
#include <QString>

#include <cstdint>
#include <vector>

namespace qlx::profilescan {

// Reads the scores of a profile file one at a time: numbers in decimal notation separated by white
// space, as the site engines write them (one a line). The file is read in blocks through a buffer
// and never held whole, since a genome's profile runs to hundreds of megabytes. A score is read as a
// float, as the threshold is, so a score written exactly like the threshold compares equal to it.
class ProfileReader {
public:
    explicit ProfileReader(const QString& path);

    bool open();
    QString errorString() const { return file.errorString(); }
    qint64 size() const { return file.size(); }
    // Bytes consumed so far, for progress.
    qint64 position() const { return bufferOffset + static_cast<qint64>(cursor); }

    // The next score. False at the end of the file, at a word that is not a number (the reader
    // then stays there), or when the file cannot be read.
    bool next(float& value);

    // Counts the numbers from the start up to the end or the first word that is no number, then
    // goes back to the start. onBlock is called every few megabytes and at the end with the bytes
    // consumed; false from it stops the count and answers -1.
    template <class OnBlock>
    std::int64_t countValues(OnBlock onBlock);

    // Goes back to the first byte.
    bool rewind();

private:
    // Makes at least one whole word (or the end of the file) available from cursor on.
    bool fill();

    QFile file;
    std::vector<char> buffer;
    std::size_t cursor = 0;
    std::size_t end = 0;
    qint64 bufferOffset = 0; // file offset of buffer[0]
    bool atEnd = false;
    bool stopped = false;
};

template <class OnBlock>
std::int64_t ProfileReader::countValues(OnBlock onBlock)
{
    std::int64_t count = 0;
    float value;
    qint64 reported = 0;
    constexpr qint64 reportBytes = 4 << 20;
    while (next(value)) {
        ++count;
        if (position() - reported >= reportBytes) {
            reported = position();
            if (!onBlock(reported))
                return -1;
        }
    }
    if (!onBlock(position()))
        return -1;
    return rewind() ? count : -1;
}

} // namespace qlx::profilescan
