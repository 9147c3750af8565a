#pragma once

#include <vx_impl/search/findalgorithm.h>

#include <atomic>
#include <vector>

// The nucleotide edit-distance search as it was first written: the table computed column by column, cell
// by cell. The program's search finds its error counts another way; it must give exactly these answers,
// progress and position.
void referenceFindAllWithErrors(const char* text, int from, int to, int total, const char* pattern, int length,
                                int maxErrors, std::vector<SFindAlgorithmAnswer>& answers, bool firstAnswerOnly,
                                const std::atomic<bool>* stop, std::atomic<int>* progress,
                                std::atomic<int>* position);
