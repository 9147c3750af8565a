#pragma once

#include "qlx_util_global.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <span>
#include <vector>

class QIODevice;

namespace qlx::util {

// Rows of values that may differ in length, stored flat: one block of values and the end of each
// row in it, so a table of millions of rows costs no heap block per row.
template <class Value>
class FlatRows {
public:
    std::size_t size() const { return ends.size(); }
    bool empty() const { return ends.empty(); }
    std::span<const Value> operator[](std::size_t row) const
    {
        const std::size_t begin = row == 0 ? 0 : ends[row - 1];
        return std::span<const Value>(values.data() + begin, ends[row] - begin);
    }

    void append(Value value) { values.push_back(std::move(value)); }
    void endRow() { ends.push_back(values.size()); }
    void swap(FlatRows& other) noexcept
    {
        values.swap(other.values);
        ends.swap(other.ends);
    }

private:
    std::vector<Value> values;
    std::vector<std::size_t> ends;
};

using IntRows = FlatRows<int>;
using WordRows = FlatRows<QByteArray>;

// Read all remaining lines of the device, one row per line that is not empty once its blanks are
// trimmed, words split at white space; then swap the new rows into rows. Integer words are read as
// atoi would (leading sign and digits, 0 when there are none), clamped to the int range.
QLX_UTIL_EXPORT void readIntRows(QIODevice& device, IntRows& rows);
QLX_UTIL_EXPORT void readWordRows(QIODevice& device, WordRows& rows);

// One integer table file of an engine, read on first demand and answered from memory until the
// owner says the file may have changed (reset).
class QLX_UTIL_EXPORT ResultTableFile {
public:
    explicit ResultTableFile(const QString& path);
    virtual ~ResultTableFile();

    // Marks the table unread; the rows stay until the next successful read replaces them.
    virtual void reset();
    // Reads the file unless loaded; false when it cannot be opened.
    virtual bool load();
    virtual bool reload();
    // Loads when unread; after a failed read, the rows of the last successful one.
    virtual const IntRows& rows();

    void setPath(const QString& path);
    const QString& getPath() const { return path; }
    bool isLoaded() const { return loaded; }

protected:
    // Opens and reads the file; false, changing nothing, when it cannot be opened.
    virtual bool read();
    // For a read() of a file with a layout of its own: the rows read take the place of the table's.
    void replaceRows(IntRows& rows) { tableRows.swap(rows); }

private:
    bool loaded = false;
    QString path;
    IntRows tableRows;
};

} // namespace qlx::util
