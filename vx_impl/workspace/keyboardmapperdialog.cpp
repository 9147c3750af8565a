/*
 * Edits and applies the key map that KeyboardMapper keeps in the settings store. Construction
 * builds the form and loads the stored map into entries, marking an entry available when a managed
 * command matches its name. It also adds managed commands whose current key the map lacks, and,
 * with apply set, pushes the map onto the commands without showing anything. When shown, the
 * dialog lets the user filter commands, capture a key combination, see which entries already use
 * it, and assign or remove keys. All edits stay in entries until OK stores and applies them;
 * Cancel drops them.
 */
#include "keyboardmapperdialog.h"

#include "keyboardmapper.h"
#include "workspaceimpl.h"

#include <openapi/settings.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// This mark in an entry name shows that the key belongs to a script command rather than to a
// managed action.
const QString scriptsMark = QStringLiteral("scripts.");

QString withoutScriptsMark(QString name)
{
    // QString::remove drops every occurrence, so "scripts.x" becomes "x".
    return name.remove(scriptsMark);
}

// The key of a key text; empty when any part of it names no key.
QKeySequence parseKey(const QString& text)
{
    const QKeySequence key = QKeySequence::fromString(text, QKeySequence::PortableText);
    // Every chord of the sequence is checked; a single unknown key makes the whole sequence empty.
    for (int i = 0; i < key.count(); ++i) {
        if (key[i].key() == Qt::Key_unknown)
            return QKeySequence();
    }
    return key;
}

} // namespace

KeyboardMapperDialog::KeyboardMapperDialog(KeyboardMapper* mapper, bool apply)
    : QDialog(mapper->getWorkspace()->getMainWindow()), mapper(mapper)
{
    setObjectName(QStringLiteral("kbmapper"));
    setModal(true);
    buildForm();
    loadDictionary();
    // With apply set, the stored map is pushed onto the commands right after loading;
    // applyStoredMap relies on this.
    if (apply)
        applyDictionary();
    // From here on, key presses in the new-key edit go through eventFilter instead of being typed.
    leNewShortCut->installEventFilter(this);
}

void KeyboardMapperDialog::buildForm()
{
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("KeyboardMapperDialogBaseLayout"));
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);

    // named sets the object name and returns the same pointer with its type kept, so the
    // assignments below need no cast.
    const auto named = [this](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    // row places the given widgets on the left, then a stretching spacer, then the optional right
    // widget, and adds the line to the main layout.
    const auto row = [&layout](std::initializer_list<QWidget*> left, QWidget* right) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        for (QWidget* w : left)
            line->addWidget(w);
        line->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        if (right != nullptr)
            line->addWidget(right);
        layout->addLayout(line);
    };

    textLabel1 = named(new QLabel(this), "textLabel1");
    leShowCommands = named(new QLineEdit(this), "leShowCommands");
    lbCommandsFound = named(new QListWidget(this), "lbCommandsFound");
    textLabel2 = named(new QLabel(this), "textLabel2");
    leShortCutForCommand = named(new QLineEdit(this), "leShortCutForCommand");
    // The current key is only shown here; removing it goes through bRemove.
    leShortCutForCommand->setReadOnly(true);
    bRemove = named(new QPushButton(this), "bRemove");
    label2222 = named(new QLabel(this), "label2222");
    leNewShortCut = named(new QLineEdit(this), "leNewShortCut");
    bAssign = named(new QPushButton(this), "bAssign");
    textLabel4 = named(new QLabel(this), "textLabel4");
    cbShortCutCurrentlyUsedBy = named(new QComboBox(this), "cbShortCutCurrentlyUsedBy");
    bOk = named(new QPushButton(this), "bOk");
    bCancel = named(new QPushButton(this), "bCancel");
    // Enter in the key edit is a key to bind, never a press of a button.
    for (QPushButton* button : {bRemove, bAssign, bOk, bCancel})
        button->setAutoDefault(false);

    layout->addWidget(textLabel1);
    layout->addWidget(leShowCommands);
    layout->addWidget(lbCommandsFound);
    layout->addWidget(textLabel2);
    row({leShortCutForCommand}, bRemove);
    layout->addWidget(label2222);
    row({leNewShortCut}, bAssign);
    layout->addWidget(textLabel4);
    layout->addWidget(cbShortCutCurrentlyUsedBy);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(bOk);
    buttons->addWidget(bCancel);
    layout->addLayout(buttons);

    // Each buddy lets its label's mnemonic move focus to the field it names.
    textLabel1->setBuddy(leShowCommands);
    textLabel2->setBuddy(leShortCutForCommand);
    label2222->setBuddy(leNewShortCut);
    textLabel4->setBuddy(cbShortCutCurrentlyUsedBy);
    languageChange();
    // The dialog opens at least 400 by 460, or larger if the minimum size hint asks for more.
    resize(minimumSizeHint().expandedTo(QSize(400, 460)));

    connect(leShowCommands, &QLineEdit::textChanged, this, &KeyboardMapperDialog::showPossibleCommandsSlot);
    // Only the newly current item matters; the lambda drops the previous one.
    connect(lbCommandsFound, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current) { commandSelectedSlot(current); });
    connect(bRemove, &QPushButton::clicked, this, &KeyboardMapperDialog::removeSlot);
    connect(bAssign, &QPushButton::clicked, this, &KeyboardMapperDialog::assignSlot);
    connect(bOk, &QPushButton::clicked, this, &KeyboardMapperDialog::okSlot);
    connect(bCancel, &QPushButton::clicked, this, &KeyboardMapperDialog::cancelSlot);
}

void KeyboardMapperDialog::languageChange()
{
    // Each text is a translation key in the KeyboardMapperDialogBase context.
    setWindowTitle(QCoreApplication::translate("KeyboardMapperDialogBase", "keyboard_mapper_caption"));
    textLabel1->setText(QCoreApplication::translate("KeyboardMapperDialogBase", "show_commands_containing_label"));
    leShowCommands->setToolTip(QCoreApplication::translate("KeyboardMapperDialogBase", "command_name_edit_tt"));
    leShowCommands->setWhatsThis(QCoreApplication::translate("KeyboardMapperDialogBase", "command_name_edit_wit"));
    lbCommandsFound->setToolTip(QCoreApplication::translate("KeyboardMapperDialogBase", "actions_list_tt"));
    lbCommandsFound->setWhatsThis(QCoreApplication::translate("KeyboardMapperDialogBase", "actions_list_wit"));
    textLabel2->setText(QCoreApplication::translate("KeyboardMapperDialogBase", "shortcuts_for_selected command_label"));
    bRemove->setText(QCoreApplication::translate("KeyboardMapperDialogBase", "remove_button"));
    label2222->setText(QCoreApplication::translate("KeyboardMapperDialogBase", "press_shortcut_key_label"));
    leNewShortCut->setToolTip(QCoreApplication::translate("KeyboardMapperDialogBase", "press_shortcut_edit_tt"));
    leNewShortCut->setWhatsThis(QCoreApplication::translate("KeyboardMapperDialogBase", "press_shortcut_edit_wit"));
    bAssign->setText(QCoreApplication::translate("KeyboardMapperDialogBase", "assign_button"));
    textLabel4->setText(QCoreApplication::translate("KeyboardMapperDialogBase", "shortcut_currently_used_by_label"));
    cbShortCutCurrentlyUsedBy->setToolTip(QCoreApplication::translate("KeyboardMapperDialogBase", "shortcut_currently_used_combo_tt"));
    cbShortCutCurrentlyUsedBy->setWhatsThis(QCoreApplication::translate("KeyboardMapperDialogBase", "shortcut_currently_used_combo_wit"));
    bOk->setText(QCoreApplication::translate("KeyboardMapperDialogBase", "ok_button"));
    bCancel->setText(QCoreApplication::translate("KeyboardMapperDialogBase", "cancel_button"));
}

QString KeyboardMapperDialog::composeDictionary(const std::vector<SShortCut>& entries)
{
    QString text;
    for (const SShortCut& entry : entries)
        text += entry.name + separator + entry.key + separator;
    return text;
}

std::vector<SShortCut> KeyboardMapperDialog::parseDictionary(const QString& text)
{
    std::vector<SShortCut> parsed;
    qsizetype position = 0;
    QStringList pair;
    // Fields are cut at each separator and paired in order; a field after the last separator, or a
    // name left without its key, is dropped. Example: name1, key1 and name2, each followed by the
    // separator, give one entry, name1 with key1.
    while (position < text.size()) {
        const qsizetype next = text.indexOf(separator, position);
        if (next < 0)
            break;
        pair.append(text.mid(position, next - position));
        // Steps over the one-character separator.
        position = next + 1;
        if (pair.size() == 2) {
            // Entries start unavailable; loadDictionary decides which commands they match.
            parsed.push_back({pair.at(0), pair.at(1), false});
            pair.clear();
        }
    }
    return parsed;
}

bool KeyboardMapperDialog::sameKey(const QString& a, const QString& b)
{
    const QKeySequence ka = parseKey(a);
    const QKeySequence kb = parseKey(b);
    // When either text names no key, the texts match only if equal ignoring case; otherwise the
    // parsed sequences are compared, so differently written texts for one key still match.
    if (ka.isEmpty() || kb.isEmpty())
        return a.compare(b, Qt::CaseInsensitive) == 0;
    return ka == kb;
}

void KeyboardMapperDialog::loadDictionary()
{
    // A missing setting reads as empty text, which parses to no entries.
    entries = parseDictionary(mapper->getWorkspace()->getSettings()->getString(KeyboardMapper::dictionaryKey, QString()));
    const QList<QAction*>& actions = mapper->getActions();
    for (SShortCut& entry : entries) {
        const QString name = withoutScriptsMark(entry.name);
        // An entry is available when a managed command bears its name with the scripts mark
        // removed. Entries for commands not registered here are kept so they survive storing, but
        // they are never applied or shown.
        entry.available = std::any_of(actions.begin(), actions.end(),
                                      [&name](const QAction* action) { return action->objectName() == name; });
    }
    for (const QAction* action : actions) {
        // A command that already has a key but no entry gets one, so storing the map keeps keys
        // that did not come from it.
        if (findEntry(action->objectName()) == nullptr && !action->shortcut().isEmpty())
            entries.push_back({action->objectName(), action->shortcut().toString(QKeySequence::PortableText), true});
    }
    // The filter is still empty here, so the list shows every managed command.
    showPossibleCommandsSlot();
}

void KeyboardMapperDialog::storeDictionary()
{
    // Writes every entry, whether available or not.
    mapper->getWorkspace()->getSettings()->setString(KeyboardMapper::dictionaryKey, composeDictionary(entries));
}

void KeyboardMapperDialog::applyDictionary()
{
    // All keys are cleared first, so a command whose entry was removed ends up with no key.
    mapper->clearKeys();
    const QList<QAction*>& actions = mapper->getActions();
    for (const SShortCut& entry : entries) {
        if (!entry.available)
            continue;
        // An exact name match gets the key as its shortcut; a key that does not parse leaves the
        // command with none.
        const auto exact = std::find_if(actions.begin(), actions.end(),
                                        [&entry](const QAction* action) { return action->objectName() == entry.name; });
        if (exact != actions.end()) {
            (*exact)->setShortcut(parseKey(entry.key));
            continue;
        }
        // Otherwise the entry is available only through its name without the scripts mark, so it
        // becomes a script shortcut under that stripped name.
        QString name = entry.name;
        if (name.startsWith(scriptsMark))
            name = withoutScriptsMark(name);
        mapper->bindScriptKey(parseKey(entry.key), name);
    }
}

SShortCut* KeyboardMapperDialog::findEntry(const QString& name)
{
    // The pointer points into entries and stays valid only until entries gains or loses an
    // element.
    const auto found = std::find_if(entries.begin(), entries.end(), [&name](const SShortCut& e) { return e.name == name; });
    return found != entries.end() ? &*found : nullptr;
}

QString KeyboardMapperDialog::currentCommand() const
{
    const QListWidgetItem* item = lbCommandsFound->currentItem();
    return item != nullptr ? item->text() : QString();
}

void KeyboardMapperDialog::showPossibleCommandsSlot()
{
    lbCommandsFound->clear();
    // Upper-casing both sides makes the substring filter ignore case.
    const QString filter = leShowCommands->text().toUpper();
    QStringList names;
    for (const QAction* action : mapper->getActions()) {
        if (action->objectName().toUpper().contains(filter))
            names.append(action->objectName());
    }
    names.sort();
    lbCommandsFound->addItems(names);
    // Selecting the first row reaches commandSelectedSlot through currentItemChanged; with no
    // rows, the slot is called directly with no item so the fields are emptied.
    if (lbCommandsFound->count() > 0)
        lbCommandsFound->setCurrentRow(0);
    else
        commandSelectedSlot(nullptr);
}

void KeyboardMapperDialog::commandSelectedSlot(QListWidgetItem* item)
{
    const SShortCut* entry = item != nullptr ? findEntry(item->text()) : nullptr;
    // Only an available entry shows its key and conflicts; a command with no entry, or an
    // unavailable one, leaves all three fields empty.
    if (entry != nullptr && entry->available) {
        leShortCutForCommand->setText(entry->key);
        leNewShortCut->clear();
        listConflicts(entry->key, entry);
        return;
    }
    leShortCutForCommand->clear();
    leNewShortCut->clear();
    cbShortCutCurrentlyUsedBy->clear();
}

void KeyboardMapperDialog::listConflicts(const QString& key, const SShortCut* except)
{
    cbShortCutCurrentlyUsedBy->clear();
    for (const SShortCut& entry : entries) {
        // The entry passed as except is skipped, so a command does not conflict with itself.
        if (&entry != except && sameKey(entry.key, key))
            cbShortCutCurrentlyUsedBy->addItem(entry.name);
    }
    // Example: if Save is bound to Ctrl+S, capturing Ctrl+S lists Save and disables Assign, even
    // when Save is selected, because the capture passes no entry to skip.
    bAssign->setEnabled(cbShortCutCurrentlyUsedBy->count() == 0);
}

bool KeyboardMapperDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != leNewShortCut)
        return QDialog::eventFilter(watched, event);
    // The edit takes every key combination itself, before any shortcut of the program sees it.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* press = static_cast<QKeyEvent*>(event);
    const int key = press->key();
    // A bare modifier press is swallowed while the user goes on to the key that completes the
    // combination.
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta)
        return true;
    const Qt::KeyboardModifiers held = press->modifiers();
    QString prefix;
    // Modifiers are written in the order Shift, Ctrl, Alt; Meta is never written.
    if (held & Qt::ShiftModifier)
        prefix += QStringLiteral("Shift+");
    if (held & Qt::ControlModifier)
        prefix += QStringLiteral("Ctrl+");
    if (held & Qt::AltModifier)
        prefix += QStringLiteral("Alt+");
    // A key with none of Shift, Ctrl or Alt is swallowed and leaves the edit unchanged, so plain
    // keys cannot be captured.
    if (prefix.isEmpty())
        return true;
    // Example: holding Ctrl and Shift and pressing S gives Shift+Ctrl+S. The text is set here, and
    // true is returned so the edit never types the key itself.
    const QString text = prefix + QKeySequence(key).toString(QKeySequence::PortableText);
    leNewShortCut->setText(text);
    // No entry is skipped here, so the selected command's own key also counts as a conflict.
    listConflicts(text, nullptr);
    return true;
}

void KeyboardMapperDialog::assignSlot()
{
    const QString command = currentCommand();
    // Assigning needs both a captured key and a selected command; listConflicts enables the button
    // only when the key is free.
    if (leNewShortCut->text().isEmpty() || command.isEmpty())
        return;
    SShortCut* entry = findEntry(command);
    if (entry == nullptr) {
        // A listed command without an entry gets a new one, marked available because it comes from
        // the managed commands.
        entries.push_back({command, QString(), true});
        entry = &entries.back();
    }
    entry->key = leNewShortCut->text();
    // Checked again with this entry skipped, so the combo lists only other users of the key.
    listConflicts(entry->key, entry);
    leShortCutForCommand->setText(entry->key);
}

void KeyboardMapperDialog::removeSlot()
{
    // The removal lives only in entries; the command keeps its key until OK applies the map.
    leShortCutForCommand->clear();
    const QString command = currentCommand();
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&command](const SShortCut& e) { return e.name == command; });
    // A command without an entry leaves entries unchanged.
    if (!command.isEmpty() && found != entries.end())
        entries.erase(found);
}

void KeyboardMapperDialog::okSlot()
{
    // The map is stored before it is applied, so the settings hold the map the commands now use;
    // then the dialog closes as accepted.
    storeDictionary();
    applyDictionary();
    accept();
}

void KeyboardMapperDialog::cancelSlot()
{
    // Nothing is stored or applied; the edited entries are discarded with the dialog.
    reject();
}
