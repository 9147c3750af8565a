#pragma once

#include "errprone.h"
#include "util_dna_global.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>

class Sequence;
class SequenceImpl;

// A sequence file, or one record of a multi-record file: a name and a sequence,
// both read on demand. Every format's document derives from it.
class UTIL_DNA_EXPORT DNADocument : public virtual ErrProne {
public:
    // For reading: the record starting at partOffset in file.
    DNADocument(int formatCode, const QFileInfo& file, qint64 partOffset, const QString& name);
    // From data, for the writers: shares bytes when share is set, else copies them.
    DNADocument(int formatCode, const QFileInfo& file, const QString& name, const QByteArray& bytes,
                int sequenceType, bool share);
    virtual ~DNADocument();

    DNADocument(const DNADocument&) = delete;
    DNADocument& operator=(const DNADocument&) = delete;

    // Calls loadName first while the name is unknown.
    virtual QString getSequenceName();
    // Loads the sequence first when needed; true when there is none or it is empty.
    virtual bool isEmpty();
    // Reads the sequence unless it is loaded; true on success.
    virtual bool load() = 0;
    virtual void unload();
    virtual bool isLoaded() const;
    virtual bool loadAll();
    virtual void unloadAll();
    // Finds the sequence name.
    virtual void loadName() = 0;
    // Loads the sequence first when needed; null when loading fails.
    virtual Sequence* getSequence();
    virtual const QFileInfo& getFile() const;
    virtual bool save();
    virtual bool saveAs(const QFileInfo& file, bool append) = 0;

    int getFormatCode() const { return formatCode; }
    qint64 getPartOffset() const { return partOffset; }
    // Offset just past the record, -1 when it runs to the end of the file.
    qint64 getPartEnd() const { return partEnd; }
    void setPartEnd(qint64 end) { partEnd = end; }
    SequenceImpl* getSequenceImpl() const { return sequence; }

protected:
    // Takes ownership of seq, replacing the loaded sequence.
    void setLoadedSequence(SequenceImpl* seq);
    void setSequenceName(const QString& newName) { sequenceName = newName; }

    QFileInfo file;
    QString sequenceName;

private:
    SequenceImpl* sequence = nullptr;
    qint64 partOffset = 0;
    qint64 partEnd = -1;
    int formatCode;
};
