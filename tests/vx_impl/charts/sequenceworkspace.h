/*
 * Gives a test workspace a sequence made of the given bytes, its length and data read straight
 * from the byte array.
 */
#pragma once

#include "../../openapi/testworkspace.h"

#include <openapi/sequence.h>

#include <QByteArray>

// A workspace whose sequence is the given bytes: enough for a graph algorithm.
class SequenceWorkspace : public TestWorkspace {
public:
    explicit SequenceWorkspace(QByteArray bytes) : sequence(std::move(bytes)) {}

    Sequence* getSequence() override { return &sequence; }

private:
    class Bytes : public Sequence {
    public:
        explicit Bytes(QByteArray bytes) : bytes(std::move(bytes)) {}
        int getLength() const override { return static_cast<int>(bytes.size()); }
        const char* getData() const override { return bytes.constData(); }
        // No subsequence is made: every range returns nullptr.
        Sequence* getSubsequence(int, int) const override { return nullptr; }

    private:
        QByteArray bytes;
    };

    Bytes sequence;
};
