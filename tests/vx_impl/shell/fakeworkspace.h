/*
 * FakeWorkspace ties the pieces together: it holds a FakeSequence by value, a ProteinTable and
 * main window it does not own, and a SelectionImpl it builds in its constructor, passing itself.
 * FakeFeature owns its FakeLocation objects through unique_ptr and hands out the same raw pointers
 * in a separate vector, so they stay valid as long as the feature lives. Most mutators of Feature
 * do nothing or return null, so a feature keeps the locations its constructor was given. The
 * workspace destructor counts instances in a static counter and then runs an optional callback.
 */
#pragma once

// Small stand-ins for the document model and the workspace, enough to drive the shell through the
// open-API interfaces: a sequence of bytes, features with locations, a genetic-code table and a
// workspace that hands them out.

#include <vx_impl/model/selectionimpl.h>

#include "../../openapi/testworkspace.h"

#include <openapi/dnatable.h>
#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/proteintable.h>
#include <openapi/sequence.h>

#include <QByteArray>
#include <QHash>
#include <QMainWindow>
#include <QMenu>

#include <functional>
#include <memory>
#include <vector>

class FakeSequence : public Sequence {
public:
    explicit FakeSequence(QByteArray bytes) : bytes(std::move(bytes)) {}
    int getLength() const override { return static_cast<int>(bytes.size()); }
    const char* getData() const override { return bytes.constData(); }
    // Always null, so code under test that asks for a subsequence gets nothing back.
    Sequence* getSubsequence(int, int) const override { return nullptr; }
    QByteArray bytes;
};

// A genetic code given by a few codons; every other codon reads as the unknown letter.
class FakeProteinTable : public ProteinTable {
public:
    explicit FakeProteinTable(QHash<QByteArray, char> codons) : codons(std::move(codons)) {}
    void translate(const char* seq, int len, char* out, int spacing) const override
    {
        // Reads whole codons only: with len 7 the loop reads bases 0 to 5 and drops the last, and
        // with spacing 2 it writes two letters each followed by two blanks, six chars in all.
        for (int i = 0; i + 3 <= len; i += 3) {
            *out++ = codons.value(QByteArray(seq + i, 3).toUpper(), 'X');
            for (int k = 0; k < spacing; ++k)
                *out++ = ' ';
        }
    }
    char translateCodon(char b1, char b2, char b3, bool complement) const override
    {
        // The three bases are copied, so reverse-complementing them for the other strand leaves
        // the caller's chars untouched.
        char codon[3] = {b1, b2, b3};
        if (complement)
            DNATable::reverseComplement(codon, 3);
        return codons.value(QByteArray(codon, 3).toUpper(), 'X');
    }
    void translateComplement(const char* seq, int len, char* out, int spacing) const override
    {
        // The complement strand is translated by reverse-complementing a copy and reading it
        // forward, so the first letter comes from the last three bases of seq.
        QByteArray rc(seq, len);
        DNATable::reverseComplement(rc.data(), static_cast<unsigned>(len));
        translate(rc.constData(), len, out, spacing);
    }
    const char* getAminoTable() const override { return nullptr; }
    char getUnknownAmino() const override { return 'X'; }
    // No codon is ever a start or stop codon here.
    bool isStartCodon(char, char, char, bool) const override { return false; }
    bool isStopCodon(char, char, char, bool) const override { return false; }

private:
    QHash<QByteArray, char> codons;
};

class FakeLocation : public FeatureLocation {
public:
    FakeLocation(int start, int end) : start(start), end(end) {}
    int getStart() const override { return start; }
    void setStart(int s) override { start = s; }
    int getEnd() const override { return end; }
    void setEnd(int e) override { end = e; }
    int start;
    int end;
};

class FakeFeature : public Feature {
public:
    FakeFeature(Document* document, bool complement, std::vector<std::pair<int, int>> ranges)
        : document(document), complement(complement)
    {
        for (const auto& r : ranges) {
            // owned keeps each location alive, while locations holds the same pointers in the
            // vector type the Feature interface returns.
            owned.push_back(std::make_unique<FakeLocation>(r.first, r.second));
            locations.append(owned.back().get());
        }
    }
    Document* getDocument() const override { return document; }
    void setKey(const QString& k) override { key = k; }
    const QString& getKey() const override { return key; }
    const FeatureRefVector& getFeatureRefs() const override { return refs; }
    bool isComplement() const override { return complement; }
    void setComplement(bool c) override { complement = c; }
    const FeatureLocationVector& getLocations() const override { return locations; }
    // Added locations are not stored and null is returned, so the constructor alone fixes a
    // feature's locations.
    FeatureLocation* addLocation(int, int) override { return nullptr; }
    void removeLocation(FeatureLocation*) override {}
    FeatureLocation* findLocation(int) const override { return nullptr; }
    void copyLocationFrom(const Feature*) override {}
    const FeatureQualifierVector& getQualifiers() const override { return qualifiers; }
    FeatureQualifier* addQualifier(const QString&, const QString&) override { return nullptr; }
    void removeQualifier(FeatureQualifier*) override {}
    void removeQualifiers(const FeatureQualifierVector&) override {}
    FeatureQualifier* findQualifier(const QString&) const override { return nullptr; }
    FeatureQualifier* findQualifierWithValue(const QString&, const QString&) const override { return nullptr; }
    void findQualifiers(const QString&, FeatureQualifierVector&) const override {}
    void copyQualifiersFrom(const Feature*) override {}
    Feature* clone() const override { return nullptr; }
    const QString& getLocationText() const override { return key; }

private:
    Document* document;
    bool complement;
    QString key = QStringLiteral("CDS");
    std::vector<std::unique_ptr<FakeLocation>> owned;
    FeatureLocationVector locations;
    FeatureRefVector refs;
    FeatureQualifierVector qualifiers;
};

class FakeDocument : public Document {
public:
    const QString& getName() const override { return name; }
    bool isReadOnly() const override { return false; }
    bool isDirty() const override { return false; }
    const FeatureVector& getFeatures() const override { return features; }
    // Features are held as raw pointers and never deleted here; removeOne drops only the first
    // match, so a feature added twice stays once after one removal.
    void addFeature(Feature* f, Group*, bool) override { features.append(f); }
    void addFeatures(const FeatureVector& fs, Group*, bool) override { features.append(fs); }
    void removeFeature(Feature* f, bool) override { features.removeOne(f); }
    void removeFeatures(const FeatureVector& fs, bool) override
    {
        for (Feature* f : fs)
            features.removeOne(f);
    }
    Group* getRootGroup() const override { return nullptr; }

    QString name = QStringLiteral("doc");
    FeatureVector features;
};

// A workspace that owns a real SelectionImpl, as the workspace will.
class FakeWorkspace : public TestWorkspace {
public:
    FakeWorkspace(QMainWindow* mainWindow, QByteArray bases, ProteinTable* table)
        : mainWindow(mainWindow), sequence(std::move(bases)), table(table)
    {
        // The selection is built in the body, after all members are initialised, so SelectionImpl
        // receives a workspace whose sequence and table are already set.
        selection = std::make_unique<SelectionImpl>(this);
    }
    ~FakeWorkspace() override
    {
        // destroyed is static and never reset here, so its count carries over between tests in one
        // run. onDestroy runs inside the destructor body, while every member, the selection
        // included, still exists.
        ++destroyed;
        if (onDestroy)
            onDestroy();
    }

    QMainWindow* getMainWindow() override { return mainWindow; }
    Sequence* getSequence() override { return &sequence; }
    Selection* getSelection() override { return selection.get(); }
    ProteinTable* getProteinTable() override { return table; }

    SelectionImpl* selectionImpl() const { return selection.get(); }

    static inline int destroyed = 0;
    // Work the workspace does while it closes, such as removing its documents.
    std::function<void()> onDestroy;
    QMainWindow* mainWindow;
    FakeSequence sequence;
    ProteinTable* table;
    std::unique_ptr<SelectionImpl> selection;
};
