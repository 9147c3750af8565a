/*
 * Runs the create-feature dialog in two modes: create when no feature is given, and edit when one
 * is. execute fills the fields from the workspace or the feature, runs the dialog modally, and
 * applies the input only when it is accepted. The Create button accepts only after checkFields,
 * checkLocation and checkQualifiers pass, in that order, so the later checks see fields already
 * known to be good. In edit mode the location and qualifier texts are applied only when they
 * differ from the starting texts that fillFields records. A feature of a read-only document
 * changes only its key's colour and placement.
 */
#include "createfeaturedialog.h"

#include "featureeditingservices.h"
#include "featureeditlimits.h"
#include "locationtextcheck.h"
#include "qualifiertext.h"

#include <vx_impl/model/featureproperties.h>
#include <vx_impl/widgets/prompts.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featureref.h>
#include <openapi/group.h>
#include <openapi/selection.h>
#include <openapi/sequence.h>
#include <openapi/workspace.h>
#include <util_dna/featureimpl.h>
#include <util_dna/locationtext.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

// Turns each name, in list order, into the text the add-qualifier row inserts after its slash. A
// flag stays bare (partial), a bare-valued name gets an equals sign (score=), and any other name
// gets an empty quoted value (note="").
QStringList buildTemplates()
{
    static const char* const names[] = {
        "GO_component", "GO_function", "GO_process", "GO_slim", "SNP", "assembly_id", "bb_orthologue",
        "blast_score", "blastp_match", "bp_orthologue", "bpp_orthologue", "citation", "class", "colour",
        "curation", "db_xref", "domain", "evidence", "fasta_match", "function", "gene", "interaction",
        "interpro", "label", "literature", "map", "mutation", "note", "number", "obsolete_gene_name",
        "obsolete_product", "partial", "percent_id", "pfam_match", "phenotype", "product", "prosite_match",
        "protein_id", "pseudo", "psu_db_xref", "reserved_gene_name", "score", "signal", "similarity",
        "standard_name", "subject_end", "subject_id", "subject_start", "systematic_id", "tb_orthologue",
        "tmhelix",
    };
    // Values that are numbers or bare words take no quotes; flags take no value at all.
    static const QStringList bareValue = {
        QStringLiteral("blast_score"), QStringLiteral("citation"),   QStringLiteral("colour"),
        QStringLiteral("evidence"),    QStringLiteral("label"),      QStringLiteral("number"),
        QStringLiteral("percent_id"),  QStringLiteral("score"),      QStringLiteral("subject_end"),
        QStringLiteral("subject_id"),  QStringLiteral("subject_start"),
    };
    static const QStringList flags = {QStringLiteral("partial"), QStringLiteral("pseudo")};
    QStringList list;
    for (const char* n : names) {
        const QString name = QLatin1String(n);
        if (flags.contains(name))
            list.append(name);
        else if (bareValue.contains(name))
            list.append(name + QLatin1Char('='));
        else
            list.append(name + QStringLiteral("=\"\""));
    }
    return list;
}

} // namespace

// Built on the first call and shared by every dialog after it; fillFields copies it into the
// templates member.
const QStringList& CreateFeatureDialog::qualifierTemplates()
{
    static const QStringList list = buildTemplates();
    return list;
}

// Walks up from group and prepends each name, stopping at the group that has no parent. A group
// "exons" under "genes" under the root gives "genes/exons"; a null group or a root group gives an
// empty string.
QString CreateFeatureDialog::groupPath(const Group* group)
{
    QStringList names;
    for (; group != nullptr && group->getParentGroup() != nullptr; group = group->getParentGroup())
        names.prepend(group->getName());
    return names.join(QLatin1Char('/'));
}

CreateFeatureDialog::CreateFeatureDialog(Workspace* workspace, QWidget* parent, Feature* feature)
    : CreateFeatureDialogBase(parent)
    , workspace(workspace)
    , services(FeatureEditingServices::of(workspace))
    , feature(feature)
{
    // Both texts are compared with combo texts later: newDocumentPrompt in checkFields,
    // autoGroupText in apply.
    setObjectName(QStringLiteral("CreateFeatureDialog"));
    autoGroupText = tr("<auto_group_name>");
    newDocumentPrompt = tr("type_new_document_name_here_text");
    // Create mode keeps the base form as it is; everything below shapes the form for the given
    // feature.
    if (!isEditMode())
        return;
    setWindowTitle(tr("feature_properties_caption"));
    const Document* document = feature->getDocument();
    // readOnly can only become true here, in edit mode with a non-null document, so wherever
    // readOnly is true, feature and its document exist.
    readOnly = document != nullptr && document->isReadOnly();
    // Colour and placement belong to the key, so the form starts from what the key already has;
    // without services the base form's default colour stays.
    if (FeatureProperties* properties = services != nullptr ? services->getFeatureProperties() : nullptr) {
        cbHighlighting->setCurrentIndex(properties->isOnTranslation(feature->getKey()) ? 1 : 0);
        setSampleColor(properties->getColor(feature->getKey()));
    }
    pbCreate->setText(tr("edit_feature_ok_button"));
    // An edited feature's document and groups are shown but not changed; apply uses neither in
    // edit mode.
    cbDocument->setEnabled(false);
    cbGroup->setEditable(false);
    // Only the colour, placement and buttons stay usable. Hiding the add-qualifier row keeps
    // templates out of a text that cannot be applied.
    if (readOnly) {
        cbKey->setEnabled(false);
        leLocation->setReadOnly(true);
        teQualifiers->setReadOnly(true);
        lAddQualifier->hide();
        cbQualifiers->hide();
        tbAddQualifier->hide();
    }
}

void CreateFeatureDialog::execute()
{
    // fillFields must run before the modal loop so the fields hold the workspace's current
    // documents and keys. In the code shown, accept is called only from createButton after its
    // checks.
    fillFields();
    if (Prompts::instance().execDialog(*this) == QDialog::Accepted)
        apply();
}

void CreateFeatureDialog::fillFields()
{
    // Documents.
    if (readOnly) {
        // The read-only document's name is shown as edit text only, with no list, scrolled to its
        // start.
        cbDocument->setEditText(feature->getDocument()->getName());
        cbDocument->lineEdit()->setCursorPosition(0);
    } else {
        // With no documents yet, the prompt text is offered so the user types over it; checkFields
        // refuses it if it is left unchanged.
        QStringList names = workspace->getDocumentNames(true);
        if (names.isEmpty())
            names.append(newDocumentPrompt);
        else
            std::sort(names.begin(), names.end());
        cbDocument->lineEdit()->setMaxLength(documentNameLimit(names));
        cbDocument->addItems(names);
        cbDocument->setCurrentIndex(0);
        // Presets are applied after the first entry is chosen, so they win over it; an edited
        // feature's own document, when listed, wins over both.
        if (!initialDocumentName.isEmpty())
            cbDocument->setEditText(initialDocumentName);
        if (isEditMode() && feature->getDocument() != nullptr) {
            const int index = cbDocument->findText(feature->getDocument()->getName(), Qt::MatchExactly);
            if (index >= 0)
                cbDocument->setCurrentIndex(index);
        }
    }

    // Groups.
    if (isEditMode()) {
        // One entry per group that refers to the feature. The combo is not editable here, and a
        // root group shows as an empty entry, which checkFields accepts in edit mode.
        for (const FeatureRef* ref : feature->getFeatureRefs())
            cbGroup->addItem(groupPath(ref->getGroup()));
        cbGroup->setCurrentIndex(0);
    } else {
        cbGroup->setEditText(initialGroupPath.isEmpty() ? autoGroupText : initialGroupPath);
    }

    // Location.
    if (isEditMode()) {
        // Recorded so appliesLocation can tell an untouched text, which is then neither checked
        // nor written back.
        startingLocationText = feature->getLocationText();
        leLocation->setText(startingLocationText);
    } else {
        Selection* selection = workspace->getSelection();
        if (selection != nullptr && selection->hasRegion()) {
            // The start is shifted by one and the end kept: start 99 and end 200 give "100..200".
            // The widening to qint64 does the addition in 64 bits.
            QString text = QStringLiteral("%1..%2").arg(qint64(selection->getStart()) + 1).arg(selection->getEnd());
            if (selection->isComplement())
                text = QStringLiteral("complement(") + text + QLatin1Char(')');
            leLocation->setText(text);
        } else {
            leLocation->setText(tr("proposed_location_text"));
        }
    }

    // Key, placement and colour.
    if (readOnly) {
        // The read-only key is shown without the standard key list, since the disabled combo
        // cannot pick one.
        cbKey->setEditText(feature->getKey());
    } else {
        cbKey->addItems(workspace->standardFeatureKeys());
        // A key outside the standard list, such as a longer key read from a file, is kept as edit
        // text rather than replaced by a list entry.
        const QString key = isEditMode() ? feature->getKey() : QStringLiteral("misc_feature");
        const int index = cbKey->findText(key, Qt::MatchExactly);
        if (index >= 0)
            cbKey->setCurrentIndex(index);
        else
            cbKey->setEditText(key);
        // Called directly so the sample always matches the key that ends up in the field, whatever
        // signals filling the combo emitted.
        keyChanged(cbKey->currentText());
    }

    // Qualifiers.
    templates = qualifierTemplates();
    for (const QString& t : std::as_const(templates))
        cbQualifiers->addItem(t.section(QLatin1Char('='), 0, 0));
    if (isEditMode()) {
        // The baseline for appliesQualifiers, so accepting without touching the qualifiers writes
        // nothing back.
        startingQualifierText = QualifierText::compose(feature->getQualifiers());
        teQualifiers->setPlainText(startingQualifierText);
    }
}

void CreateFeatureDialog::createButton()
{
    // Short-circuits in order, so at most one error box shows, and the texts are checked only once
    // the plain fields pass.
    if (checkFields() && checkLocation() && checkQualifiers())
        accept();
}

void CreateFeatureDialog::refuse(QWidget* field, const char* textId)
{
    Prompts::instance().showMessage(QMessageBox::Critical, nullptr, tr("error"), tr(textId), tr("close_err_button"));
    field->setFocus();
}

void CreateFeatureDialog::refuseText(QWidget* field, const char* textId)
{
    Prompts::instance().showMessage(QMessageBox::Critical, this, tr("error"), tr(textId));
    field->setFocus();
}

bool CreateFeatureDialog::checkFields()
{
    const QString documentText = cbDocument->currentText();
    // Compared before trimming. The prompt left exactly as filled gets its own message, while a
    // name made only of blanks falls through to the empty check.
    if (documentText == newDocumentPrompt) {
        refuse(cbDocument, QT_TR_NOOP("document_field_has_default_text"));
        return false;
    }
    const QString documentName = documentText.trimmed();
    if (documentName.isEmpty()) {
        refuse(cbDocument, QT_TR_NOOP("document_field_is_empty_text"));
        return false;
    }
    // In a read-only dialog the document is the feature's own and read-only by definition, so this
    // check is skipped. Otherwise, a named existing document must be writable.
    if (!readOnly) {
        const Document* existing = workspace->getDocument(documentName);
        if (existing != nullptr && existing->isReadOnly()) {
            Prompts::instance().showMessage(QMessageBox::Critical, this, tr("error"),
                                            tr("selected_document_is_read_only_text"));
            cbDocument->setFocus();
            return false;
        }
    }
    // The group is applied only to a new feature; an edited feature may sit in the root group, whose
    // path is empty.
    if (!isEditMode() && cbGroup->currentText().isEmpty()) {
        refuse(cbGroup, QT_TR_NOOP("group_field_is_empty_text"));
        return false;
    }
    const QString key = cbKey->currentText();
    const KeyFault fault = checkFeatureKey(key, kMaxKeyLength);
    if (fault == KeyFault::Empty) {
        refuse(cbKey, QT_TR_NOOP("feature_key_field_is_empty_text"));
        return false;
    }
    // A feature that already has a longer key (renamed in the table, or read from a file) keeps it
    // when only its other properties are edited: the key field of a read-only document cannot even
    // be changed.
    const bool ownKey = isEditMode() && key == feature->getKey();
    if (fault != KeyFault::None && !ownKey) {
        refuse(cbKey, fault == KeyFault::TooLong ? QT_TR_NOOP("feature_key_is_too_long_text")
                                                 : QT_TR_NOOP("feature_key_has_blanks_text"));
        return false;
    }
    return true;
}

bool CreateFeatureDialog::appliesLocation() const
{
    // Create mode always applies both texts. Edit mode applies a text only when the document is
    // writable and the text differs from what fillFields put there.
    return !isEditMode() || (!readOnly && leLocation->text() != startingLocationText);
}

bool CreateFeatureDialog::appliesQualifiers() const
{
    return !isEditMode() || (!readOnly && teQualifiers->toPlainText() != startingQualifierText);
}

bool CreateFeatureDialog::checkLocation()
{
    // A location text that is not applied is not checked: a feature read from a file may carry a
    // form (order(...), a remote entry) that this dialog does not write, and must stay editable.
    if (!appliesLocation())
        return true;
    const Sequence* sequence = workspace->getSequence();
    // Without a sequence, -1 is passed as the length.
    const qint64 length = sequence != nullptr ? sequence->getLength() : -1;
    switch (LocationTextCheck::check(leLocation->text(), length)) {
    case LocationTextCheck::Valid:
        return true;
    case LocationTextCheck::Invalid:
        refuseText(leLocation, QT_TR_NOOP("invalid_location_message_text"));
        return false;
    case LocationTextCheck::OutOfRange:
        refuseText(leLocation, QT_TR_NOOP("location_out_of_range"));
        return false;
    }
    // Reached only if check returns a value outside the three handled results.
    return false;
}

bool CreateFeatureDialog::checkQualifiers()
{
    if (!appliesQualifiers())
        return true;
    // The text is parsed into a throwaway feature only to see whether it reads; apply parses it
    // again.
    FeatureImpl probe;
    if (QualifierText::read(teQualifiers->toPlainText(), &probe))
        return true;
    refuseText(teQualifiers, QT_TR_NOOP("invalid_qualifiers_message_text"));
    return false;
}

void CreateFeatureDialog::apply()
{
    const QString key = cbKey->currentText();
    // Stored before the read-only return, so the key's colour and placement change even when
    // nothing else can, and they change for every feature of that key.
    if (FeatureProperties* properties = services != nullptr ? services->getFeatureProperties() : nullptr) {
        properties->setColor(key, getSampleColor());
        properties->setOnTranslation(key, cbHighlighting->currentIndex() == 1);
    }
    if (readOnly)
        return;

    Feature* target = feature;
    Document* document = nullptr;
    Group* group = nullptr;
    if (!isEditMode()) {
        // Trimmed as checkFields trimmed it, so the name checked is the name looked up or created.
        // If creation fails, no feature is made.
        const QString documentName = cbDocument->currentText().trimmed();
        document = workspace->getDocument(documentName);
        if (document == nullptr)
            document = workspace->createDocument(documentName);
        if (document == nullptr)
            return;
        QString path = cbGroup->currentText();
        // The automatic group is named after the key: key CDS with the group text left as filled
        // gives group path CDS.
        if (path == autoGroupText)
            path = key;
        group = document->getRootGroup()->getSubgroupByPath(path, true);
        // The new feature starts at -1, -1. appliesLocation is always true in create mode, so the
        // parsed location replaces that below.
        target = workspace->createFeature(key, -1, -1, false);
    } else if (feature->getKey() != key) {
        feature->setKey(key);
    }

    // Location and qualifiers go through one temporary feature and are copied into the target; the
    // temporary is released before the target is added and selected.
    auto temporary = std::make_unique<FeatureImpl>();
    if (appliesLocation()) {
        const QByteArray text = LocationTextCheck::cleaned(leLocation->text());
        parseLocation(temporary.get(), text.constData(), int(text.size()));
        target->copyLocationFrom(temporary.get());
    }
    if (appliesQualifiers()) {
        QualifierText::read(teQualifiers->toPlainText(), temporary.get());
        target->copyQualifiersFrom(temporary.get());
    }
    temporary.reset();

    // Only a new feature is added, into the chosen group; an edited one already belongs to its
    // document.
    if (!isEditMode())
        document->addFeature(target, group, false);
    if (Selection* selection = workspace->getSelection())
        selection->setFeature(target, true);
}

void CreateFeatureDialog::setBgColorButton()
{
    const QColor chosen = Prompts::instance().getColor(getSampleColor(), this);
    if (chosen.isValid())
        setSampleColor(chosen);
}

void CreateFeatureDialog::addQualifier()
{
    const QString chosen = cbQualifiers->currentText();
    // Takes the first template, in list order, that starts with the chosen name; if none matches,
    // nothing is inserted.
    const auto found = std::find_if(templates.cbegin(), templates.cend(),
                                     [&chosen](const QString& t) { return t.startsWith(chosen); });
    if (found == templates.cend())
        return;
    const QString line = QLatin1Char('/') + *found;
    QTextCursor cursor(teQualifiers->document());
    cursor.movePosition(QTextCursor::End);
    // A new line is opened only when the last line has text, so the qualifier never joins an
    // existing line and leaves no blank line before it.
    if (!cursor.block().text().isEmpty())
        cursor.insertBlock();
    const int lineStart = cursor.position();
    cursor.insertText(line);
    // Between the two quotes of an empty quoted value, else at the end of the line.
    const int column = found->endsWith(QLatin1Char('"')) ? int(found->size()) : int(found->size()) + 1;
    // For note="" (7 characters) the line is /note="" and column 7 falls between the quotes. For
    // score= (6 characters) column 7 is the end of /score=.
    cursor.setPosition(lineStart + column);
    teQualifiers->setTextCursor(cursor);
    teQualifiers->setFocus();
}

void CreateFeatureDialog::helpButton()
{
    if (services != nullptr)
        services->showHelpTopic(QStringLiteral("CreateFeatureDialog"));
}

void CreateFeatureDialog::keyChanged(const QString& key)
{
    // Runs on each change of the key combo's text and from fillFields. Typing a key therefore
    // shows that key's stored colour and placement, replacing any colour picked before.
    FeatureProperties* properties = services != nullptr ? services->getFeatureProperties() : nullptr;
    if (properties == nullptr)
        return;
    cbHighlighting->setCurrentIndex(properties->isOnTranslation(key) ? 1 : 0);
    setSampleColor(properties->getColor(key));
}

// Empty overrides keep the base form's not-implemented warnings from being logged; documentChanged
// is connected to the document combo's text changes.
void CreateFeatureDialog::documentChanged(const QString&)
{
}

void CreateFeatureDialog::groupChanged(const QString&)
{
}
