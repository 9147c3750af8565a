/*
 * Records the save target and writes the document as GenBank through a GenBankDocument: the header
 * by meta info kind, the sequence when given, and clones of the features carrying their group
 * paths. Success clears the dirty flag; failure copies the writer's error text and returns false.
 */
#include "documentimpl.h"

#include "groupimpl.h"

#include <util_dna/formats/genbankdocument.h>
#include <util_dna/sequenceimpl.h>

#include <openapi/featureref.h>

#include <QtGlobal>

void DocumentImpl::setFile(const QFileInfo& target, bool own)
{
    file = target;
    ownFile = own;
}

bool DocumentImpl::save(const Sequence* sequence)
{
    GenBankDocument writer(file);
    // Only a warning; the whole name is still passed to the writer.
    if (getName().size() > 50)
        qWarning("DocumentImpl::save() documentName.length() > 50!!");

    writer.setName(getName());
    if (sequence != nullptr) {
        // Any other Sequence is copied into a SequenceImpl from its raw data.
        if (const auto* impl = dynamic_cast<const SequenceImpl*>(sequence))
            writer.setSequence(*impl);
        else
            writer.setSequence(SequenceImpl(QByteArray(sequence->getData(), sequence->getLength()), 0));
    }
    switch (metaInfo->getKind()) {
    case MetaInfo::GenBank: {
        const auto* info = static_cast<const GenbankInfo*>(metaInfo);
        writer.setLocus(&info->locus);
        writer.setHeader(&info->header);
        break;
    }
    case MetaInfo::EMBL:
        writer.setHeader(&static_cast<const EMBLInfo*>(metaInfo)->header);
        break;
    default: {
        const GenBankHeader empty;
        writer.setHeader(&empty);
        break;
    }
    }

    // Copies, so the document's own features stay as they are. A clone keeps
    // the location text as read from the file (partial markers included) for
    // as long as the locations are unchanged.
    FeatureVector copies;
    copies.reserve(features.size());
    for (const Feature* f : std::as_const(features)) {
        Feature* copy = f->clone();
        // One qualifier per reference, in reference order: a feature in groups "genes/a" and
        // "misc" gets both paths, and loading rebuilds both groups.
        for (const FeatureRef* ref : f->getFeatureRefs()) {
            const auto* group = static_cast<const GroupImpl*>(ref->getGroup());
            copy->addQualifier(QStringLiteral("vx_group"), group->getPath());
        }
        copies.append(copy);
    }
    writer.addFeatures(copies, nullptr, false);

    if (!writer.write(file, false, false)) {
        errorText = writer.errorText;
        return false;
    }
    setDirty(false);
    return true;
}
