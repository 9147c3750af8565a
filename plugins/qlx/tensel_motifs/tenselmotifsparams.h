/*
 * Declares the eight values the motif finder reads as an interface, so a run can take them from
 * the live dialog or from a frozen copy. TenselMotifsParamsValues reads each getter once in its
 * constructor and afterwards returns only those values.
 */
#pragma once

namespace qlx::tensel_motifs {

// The search parameters of the motif finder.
class ITenselMotifsParams {
public:
    virtual ~ITenselMotifsParams() = default;
    virtual int getMotifLength() const = 0;
    virtual int getAllowedMismatches() const = 0;
    virtual int getMotifFraction() const = 0;
    virtual int getMinimalProbability() const = 0;
    virtual int getWindowStart() const = 0;
    virtual int getWindowSize() const = 0;
    virtual int getMotifLimit() const = 0;
    virtual bool isComplementary() const = 0;
};

// An unchanging copy of the parameters, taken when a run starts.
class TenselMotifsParamsValues : public ITenselMotifsParams {
public:
    // Each getter of from is called here, once; later changes to the source, such as edits in the
    // dialog, no longer reach this copy.
    explicit TenselMotifsParamsValues(const ITenselMotifsParams& from)
        : motifLength(from.getMotifLength()), allowedMismatches(from.getAllowedMismatches()),
          motifFraction(from.getMotifFraction()), minimalProbability(from.getMinimalProbability()),
          windowStart(from.getWindowStart()), windowSize(from.getWindowSize()), motifLimit(from.getMotifLimit()),
          complementary(from.isComplementary())
    {
    }

    int getMotifLength() const override { return motifLength; }
    int getAllowedMismatches() const override { return allowedMismatches; }
    int getMotifFraction() const override { return motifFraction; }
    int getMinimalProbability() const override { return minimalProbability; }
    int getWindowStart() const override { return windowStart; }
    int getWindowSize() const override { return windowSize; }
    int getMotifLimit() const override { return motifLimit; }
    bool isComplementary() const override { return complementary; }

private:
    // Plain values, set only by the constructor, so the copy can outlive the object it was taken
    // from.
    int motifLength;
    int allowedMismatches;
    int motifFraction;
    int minimalProbability;
    int windowStart;
    int windowSize;
    int motifLimit;
    bool complementary;
};

} // namespace qlx::tensel_motifs
