#pragma once

namespace qlx::ospelt {

// The parameters of one repeat search, as the properties dialog takes them.
class IOspeltParams {
public:
    virtual ~IOspeltParams() = default;

    virtual int getMinRepeatLength() const = 0;
    // The engine's histogram step: the width of the density windows it counts.
    virtual int getWindowSize() const = 0;
    virtual int getMismatches() const = 0;
    virtual bool isDirect() const = 0;
    virtual bool isSymmetric() const = 0;
    virtual bool isInverted() const = 0;
    virtual bool isComplementary() const = 0;
};

// A copy of the parameters that outlives the dialog they came from.
class OspeltParamsValues : public IOspeltParams {
public:
    explicit OspeltParamsValues(const IOspeltParams& other)
        : minRepeatLength(other.getMinRepeatLength()), windowSize(other.getWindowSize()),
          mismatches(other.getMismatches()), direct(other.isDirect()), symmetric(other.isSymmetric()),
          inverted(other.isInverted()), complementary(other.isComplementary())
    {
    }
    OspeltParamsValues(int minRepeatLength, int windowSize, int mismatches, bool direct, bool symmetric,
                       bool inverted, bool complementary)
        : minRepeatLength(minRepeatLength), windowSize(windowSize), mismatches(mismatches), direct(direct),
          symmetric(symmetric), inverted(inverted), complementary(complementary)
    {
    }

    int getMinRepeatLength() const override { return minRepeatLength; }
    int getWindowSize() const override { return windowSize; }
    int getMismatches() const override { return mismatches; }
    bool isDirect() const override { return direct; }
    bool isSymmetric() const override { return symmetric; }
    bool isInverted() const override { return inverted; }
    bool isComplementary() const override { return complementary; }

private:
    int minRepeatLength;
    int windowSize;
    int mismatches;
    bool direct;
    bool symmetric;
    bool inverted;
    bool complementary;
};

} // namespace qlx::ospelt
