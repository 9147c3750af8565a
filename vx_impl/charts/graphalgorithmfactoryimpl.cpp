/*
 * Maps the factory's numeric type to a new graph algorithm. The constructor only stores the type,
 * name and icon, and createGraphAlgorithm builds a fresh algorithm on every call, giving it the
 * stored name.
 */
#include "graphalgorithmfactoryimpl.h"

#include "ga_densityoffeatures.h"
#include "ga_gccontent.h"
#include "ga_gcdeviationalgorithm.h"
#include "ga_karlinsigalgorithm.h"

GraphAlgorithmFactoryImpl::GraphAlgorithmFactoryImpl(int type, const QString& name, const QIcon& icon)
    : type(type)
    , name(name)
    , icon(icon)
{
}

GraphAlgorithm* GraphAlgorithmFactoryImpl::createGraphAlgorithm(Workspace* workspace, QObject* parent)
{
    // The content and deviation graphs each share one class and differ only in the pair of bases
    // passed; the two Karlin types differ only in mode.
    switch (type) {
    case GCContent:
        return new GA_GCContent('G', 'C', parent, workspace, name, QString());
    case AGContent:
        return new GA_GCContent('A', 'G', parent, workspace, name, QString());
    case ATDeviation:
        return new GA_GCDeviationAlgorithm('A', 'T', parent, workspace, name, QString());
    case GCDeviation:
        return new GA_GCDeviationAlgorithm('G', 'C', parent, workspace, name, QString());
    case DinucleotideRelativeAbundance:
        return new GA_KarlinSigAlgorithm(GA_KarlinSigAlgorithm::RelativeAbundance, parent, workspace, name);
    case KarlinSignatureDifference:
        return new GA_KarlinSigAlgorithm(GA_KarlinSigAlgorithm::SignatureDifference, parent, workspace, name);
    case DensityOfFeatures: {
        auto* density = new GA_DensityOfFeatures(parent, workspace, name, QString());
        // The density graph is kept only when selectInitialKeys succeeds; otherwise it is deleted
        // here and null is returned, so the caller never receives it.
        if (!density->selectInitialKeys()) {
            delete density;
            return nullptr;
        }
        return density;
    }
    default:
        return nullptr;
    }
}
