/*
 * Gathers every feature key of the workspace's documents in a std::set, which drops repeats and
 * sorts them, then copies them into a list.
 */
#include "featurekeys.h"

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/workspace.h>

#include <set>

QStringList collectFeatureKeys(Workspace* workspace)
{
    std::set<QString> keys;
    for (const Document* doc : workspace->getDocuments()) {
        for (const Feature* feature : doc->getFeatures())
            keys.insert(feature->getKey());
    }
    return QStringList(keys.begin(), keys.end());
}
