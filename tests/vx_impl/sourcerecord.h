#pragma once

#include <util_dna/dnadocument.h>
#include <util_dna/formats/dnautils.h>

#include <QFileInfo>
#include <QString>

// The first record of a sequence file, loaded, as the open road hands it to a new workspace; null when
// the file has no record. The caller (the workspace) owns it.
inline DNADocument* openSourceRecord(const QString& path)
{
    auto parts = DNAUtils::findDocumentParts(QFileInfo(path), true, nullptr);
    if (!parts || parts->isEmpty())
        return nullptr;
    DNADocument* doc = DNAUtils::openDocument(parts->first());
    if (doc != nullptr)
        doc->load();
    return doc;
}
