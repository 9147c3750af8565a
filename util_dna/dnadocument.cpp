/*
 * Holds a document's file, name, format code and an owned sequence, which subclasses fill from
 * their load through setLoadedSequence. The accessors load lazily: getSequence and isEmpty call
 * load when nothing is loaded, and getSequenceName calls loadName while the name is empty. unload
 * deletes the sequence, so the next access reads it again.
 */
#include "dnadocument.h"

#include "sequenceimpl.h"

DNADocument::DNADocument(int formatCode, const QFileInfo& file, qint64 partOffset, const QString& name)
    : file(file), sequenceName(name), partOffset(partOffset), formatCode(formatCode)
{
}

DNADocument::DNADocument(int formatCode, const QFileInfo& file, const QString& name,
                         const QByteArray& bytes, int sequenceType, bool share)
    : file(file), sequenceName(name), formatCode(formatCode)
{
    // Building from constData and size makes a deep copy instead of sharing the implicitly shared
    // buffer.
    const QByteArray data = share ? bytes : QByteArray(bytes.constData(), bytes.size());
    sequence = new SequenceImpl(data, sequenceType);
}

DNADocument::~DNADocument()
{
    delete sequence;
}

QString DNADocument::getSequenceName()
{
    if (sequenceName.isEmpty())
        loadName();
    return sequenceName;
}

bool DNADocument::isEmpty()
{
    if (sequence == nullptr)
        load();
    return sequence == nullptr || sequence->getLength() == 0;
}

void DNADocument::unload()
{
    delete sequence;
    sequence = nullptr;
}

bool DNADocument::isLoaded() const
{
    return sequence != nullptr;
}

bool DNADocument::loadAll()
{
    return load();
}

void DNADocument::unloadAll()
{
    unload();
}

Sequence* DNADocument::getSequence()
{
    if (sequence == nullptr && !load())
        return nullptr;
    return sequence;
}

const QFileInfo& DNADocument::getFile() const
{
    return file;
}

bool DNADocument::save()
{
    return saveAs(getFile(), false);
}

void DNADocument::setLoadedSequence(SequenceImpl* seq)
{
    // Passing the current sequence again must not delete it.
    if (seq == sequence)
        return;
    delete sequence;
    sequence = seq;
}
