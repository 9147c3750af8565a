#pragma once

// Test: a random set of nucleotide sequences in the tagged format that mirrors an input FASTA set
// (as many records, each as long as its last record, letters drawn with its base frequencies or
// uniformly), with a signal word planted at a fixed position in the first records.

#include <cstdint>
#include <cstdio>
#include <string>

namespace testset {

// A 15-bit generator (values 0..32767) of the C standard's example, so that the letter draws
// scaled by 32767 behave the same on every C library and a seed reproduces a set exactly.
class RandomSource {
public:
    explicit RandomSource(uint32_t seed) : m_state(seed) {}
    int next()
    {
        m_state = m_state * 1103515245u + 12345u;
        return static_cast<int>((m_state / 65536u) % 32768u);
    }

private:
    uint32_t m_state;
};

struct InputSet {
    int records = 0;
    int length = 0;           // letters of the last record
    long long baseCounts[4];  // A, T, G, C over the stored letters of every record
};

enum class ReadStatus { Ok, CannotOpen };

// Two passes over the FASTA set: the first finds the number of records and the length of the last,
// the second counts the bases of every record cut to that length.
ReadStatus read_input_set(const std::string &path, InputSet &set, std::string &error);

// Percent thresholds of the letter draw: "a" below A, "t" below AT, "g" below ATG, else "c".
struct Thresholds {
    int a = 25;
    int at = 50;
    int atg = 75;
};

Thresholds set_frequencies(const InputSet &set);

char random_letter(RandomSource &random, const Thresholds &thresholds);
char resolve_signal_letter(char signal, RandomSource &random, const Thresholds &thresholds);

struct Parameters {
    int percent = 100;
    bool inputFrequencies = true;
    int position = 1;
};

// Writes the whole set.
void write_test_set(std::FILE *out, const InputSet &set, const Thresholds &thresholds, const std::string &signal,
                    const Parameters &parameters, RandomSource &random);

} // namespace testset
