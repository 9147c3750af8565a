/*
 * Reads a GenBank file through zlib's gz reader, which also accepts plain files, line by line. It
 * skips everything up to a line starting with ORIGIN, then keeps every letter, upper-cased, until
 * a line starting with `//`. It fails on a read error or when no letters were found.
 */
#include "genbankorigin.h"

#include <zlib.h>

#include <cctype>
#include <cstring>
#include <memory>

bool readGenBankOrigin(const std::string& path, std::string& letters, std::string& error)
{
    const std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(path.c_str(), "rb"), gzclose);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    letters.clear();
    bool inOrigin = false;
    bool atLineStart = true;
    char buffer[1 << 16];
    while (gzgets(file.get(), buffer, sizeof buffer) != nullptr) {
        const bool lineStart = atLineStart;
        const size_t length = std::strlen(buffer);
        // `gzgets` splits lines longer than the buffer, so a chunk counts as a line start only if
        // the previous chunk ended in a newline; text inside a long line never matches ORIGIN or
        // `//`.
        atLineStart = length > 0 && buffer[length - 1] == '\n';
        if (lineStart && std::strncmp(buffer, "//", 2) == 0 && inOrigin) {
            break;
        }
        if (!inOrigin) {
            inOrigin = lineStart && std::strncmp(buffer, "ORIGIN", 6) == 0;
            continue;
        }
        for (size_t i = 0; i < length; ++i) {
            const auto c = static_cast<unsigned char>(buffer[i]);
            // Digits and spaces in the ORIGIN lines are dropped.
            if (std::isalpha(c)) {
                letters.push_back(static_cast<char>(std::toupper(c)));
            }
        }
    }
    int status = Z_OK;
    gzerror(file.get(), &status);
    if (status != Z_OK && status != Z_STREAM_END) {
        error = "cannot read " + path;
        return false;
    }
    if (letters.empty()) {
        error = "no ORIGIN letters in " + path;
        return false;
    }
    return true;
}
