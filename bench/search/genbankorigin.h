#pragma once

#include <string>

// Reads the letters of the ORIGIN section of a GenBank file (gzipped or plain), upper-cased, as the
// document reader would hand them to the search. Benchmarks only: the program's own GenBank reader lives
// with the document formats.
bool readGenBankOrigin(const std::string& path, std::string& letters, std::string& error);
