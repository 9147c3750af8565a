/*
 * Reads one helicity parameter file in its fixed order. label() skips a label before most values
 * and beginRead() starts a new part of the file, so the calls must stay in step with the file's
 * layout. ivasa and ivesc share one label, the ten doublet weights follow a single label, and
 * maxpet says how many loop weights are read once the next part begins; a maxpet of 0 or less
 * reads none.
 */
#include "helicityparameters_p.h"

#include "recordio_p.h"

namespace quillerlib {

HelicityParameters readHelicityParameters(FreeFormReader& in)
{
    HelicityParameters p;
    in.beginRead();
    p.inputName = std::string(trimRight(in.text(12)));
    p.outputName = std::string(trimRight(in.text(12)));
    in.label();
    p.minStem = in.integer();
    in.label();
    p.maxStem = in.integer();
    in.label();
    p.minLoop = in.integer();
    in.label();
    p.maxLoop = in.integer();
    in.label();
    p.offsetFromStart = in.integer();
    in.label();
    p.offsetFromEnd = in.integer();
    in.beginRead();
    p.maxic = in.integer();
    in.label();
    p.kusok = in.text(108);
    in.beginRead();
    p.flguch = in.text(108);
    in.beginRead();
    in.label();
    p.tsmin = in.real();
    in.label();
    p.tsmax = in.real();
    in.label();
    p.emat = in.real();
    in.label();
    p.esig = in.real();
    in.label();
    p.flag00 = in.logical();
    in.label();
    p.flagIst = in.integer();
    in.label();
    p.flagIvst = in.integer();
    in.label();
    p.ivasa = in.integer();
    p.ivesc = in.integer();
    in.label();
    p.flagIvspra = in.integer();
    in.label();
    for (std::int32_t& weight : p.doublet)
        weight = in.integer();
    in.label();
    p.popcf = in.real();
    in.label();
    const std::int32_t maxpet = in.integer();
    in.label();
    in.beginRead();
    for (std::int32_t i = 0; i < maxpet; ++i)
        p.loopWeights.push_back(in.integer());
    return p;
}

} // namespace quillerlib
