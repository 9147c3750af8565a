// Feature creation, the standard feature keys and the temporary files that the workspace writes
// for outside programs.

#include "workspaceimpl.h"

#include <vx_impl/featureedit/createfeaturesdialog.h>
#include <vx_impl/widgets/softassert.h>

#include <openapi/document.h>
#include <openapi/lasterrortext.h>
#include <openapi/sequence.h>
#include <util_dna/featureimpl.h>
#include <util_dna/formats/fastadocument.h>
#include <util_dna/formats/genbankdocument.h>
#include <util_dna/formats/recordssavefile.h>
#include <util_dna/genbankrecords.h>
#include <util_dna/sequenceimpl.h>

#include <QFile>
#include <QWidget>

#include <algorithm>

namespace {

QByteArray bytesOf(const Sequence* sequence, int& type)
{
    if (const auto* impl = dynamic_cast<const SequenceImpl*>(sequence)) {
        type = impl->getSequenceType();
        return impl->getBytes();
    }
    type = SequenceImpl::Nucleotides;
    return QByteArray(sequence->getData(), sequence->getLength());
}

} // namespace

Feature* WorkspaceImpl::createFeature(const QString& key, int start, int end, bool complement)
{
    auto* feature = new FeatureImpl();
    feature->setKey(key);
    feature->setComplement(complement);
    if (start >= 0)
        feature->addLocation(start, end);
    return feature;
}

namespace {

// The form moves into the dialog and is deleted with it, so a caller makes a new form for every call.
template<typename Provider>
bool runDialog(WorkspaceImpl* workspace, QWidget* form, Provider* provider, const QString& groupName,
               const QString& defaultKey)
{
    CreateFeaturesDialog dialog(workspace, provider, groupName, defaultKey);
    if (form != nullptr) {
        form->setParent(&dialog);
        form->move(0, 0);
        dialog.insertFormWidget(form);
    }
    return dialog.execute();
}

} // namespace

bool WorkspaceImpl::runCreateFeaturesDialog(QWidget* form, CFDFeatureProvider* provider, const QString& groupName,
                                            const QString& defaultKey)
{
    if (provider == nullptr) {
        delete form;
        return false;
    }
    return runDialog(this, form, provider, groupName, defaultKey);
}

bool WorkspaceImpl::runCreateLocatedFeaturesDialog(QWidget* form, CFDLocationProvider* provider,
                                                   const QString& groupName, const QString& defaultKey)
{
    if (provider == nullptr) {
        delete form;
        return false;
    }
    return runDialog(this, form, provider, groupName, defaultKey);
}

QStringList WorkspaceImpl::standardFeatureKeys()
{
    static const QStringList keys = [] {
        QStringList list = {
            QStringLiteral("-10_signal"),  QStringLiteral("-35_signal"),   QStringLiteral("3'UTR"),
            QStringLiteral("5'UTR"),       QStringLiteral("BLASTCDS"),     QStringLiteral("BLASTN_HIT"),
            QStringLiteral("CDS"),         QStringLiteral("CDS_motif"),    QStringLiteral("LTR"),
            QStringLiteral("RBS"),         QStringLiteral("STS"),          QStringLiteral("TATA_signal"),
            QStringLiteral("allele"),      QStringLiteral("attenuator"),   QStringLiteral("conflict"),
            QStringLiteral("exon"),        QStringLiteral("gene"),         QStringLiteral("intron"),
            QStringLiteral("mRNA"),        QStringLiteral("misc_RNA"),     QStringLiteral("misc_feature"),
            QStringLiteral("mutation"),    QStringLiteral("polyA_signal"), QStringLiteral("polyA_site"),
            QStringLiteral("promoter"),    QStringLiteral("protein_bind"), QStringLiteral("rRNA"),
            QStringLiteral("repeat_region"), QStringLiteral("repeat_unit"), QStringLiteral("scRNA"),
            QStringLiteral("snRNA"),       QStringLiteral("source"),       QStringLiteral("stem_loop"),
            QStringLiteral("tRNA"),        QStringLiteral("terminator"),   QStringLiteral("unsure"),
            QStringLiteral("variation"),
        };
        std::sort(list.begin(), list.end());
        return list;
    }();
    return keys;
}

// Plug-ins name the files themselves, often in a shared temporary folder. A name that is a symbolic
// link may have been planted to make the program overwrite another file, so it is never written
// through; makeTemporaryFileName offers names in a private folder instead. A name the user typed may
// also be the genome the workspace shows, or a hard link to it, which no temporary may replace.
bool WorkspaceImpl::isWritableTarget(const QFileInfo& file)
{
    return !QFileInfo(file.absoluteFilePath()).isSymLink() && !isWorkspaceFile(file);
}

bool WorkspaceImpl::writeTemporarySequence(const QFileInfo& file)
{
    Sequence* sequence = getSequence();
    if (sequence == nullptr || !isWritableTarget(file))
        return false;
    int type = 0;
    const QByteArray bytes = bytesOf(sequence, type);
    FastaDocument out(file, QStringLiteral("temporary"), bytes, type);
    return out.saveAs(file, false);
}

bool WorkspaceImpl::writeTemporarySequences(const QFileInfo& file, const QList<Sequence*>& sequences)
{
    if (!isWritableTarget(file))
        return false;
    // No sequence, no file: a stale one must not be read as this call's.
    if (sequences.isEmpty())
        return !QFileInfo::exists(file.absoluteFilePath()) || QFile::remove(file.absoluteFilePath());
    RecordsSaveFile all(file);
    if (!all.open())
        return false;
    for (qsizetype i = 0; i < sequences.size(); ++i) {
        const Sequence* sequence = sequences.at(i);
        if (sequence == nullptr)
            return false;
        int type = 0;
        const QByteArray bytes = bytesOf(sequence, type);
        FastaDocument out(file, QStringLiteral("TMP%1").arg(i), bytes, type);
        if (!out.saveAs(file, true))
            return false;
    }
    return all.commit();
}

bool WorkspaceImpl::writeTemporaryGenBank(const QFileInfo& file, bool withSequence)
{
    LastErrorText::set(QString());
    Sequence* sequence = getSequence();
    if (sequence == nullptr || !isWritableTarget(file))
        return false;
    int type = 0;
    const QByteArray bytes = bytesOf(sequence, type);
    GenBankDocument out(file, QStringLiteral("temporary"), bytes, type, true);
    GenBankLocus locus;
    locus.name = QStringLiteral("temporary");
    out.setLocus(&locus);
    const GenBankHeader emptyHeader;
    out.setHeader(&emptyHeader);
    for (const Document* doc : std::as_const(documents))
        out.addFeatures(doc->getFeatures(), nullptr, true);
    if (out.write(file, false, withSequence))
        return true;
    LastErrorText::set(out.errorText);
    return false;
}
