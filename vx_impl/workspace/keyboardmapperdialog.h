#pragma once

#include <QDialog>
#include <QString>

#include <vector>

class KeyboardMapper;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// One entry of the key map: a command name, its key as text, and whether the command exists in this
// workspace (entries of other commands are kept and stored again as they are).
struct SShortCut {
    QString name;
    QString key;
    bool available = false;
};

// Looks up, changes and confirms the key bindings of a keyboard mapper's commands. Each dialog reads
// the key map from the settings store afresh, so Cancel forgets every change; OK stores the whole map
// and applies it. Made with apply set, it applies the stored map at once (the mapper does so when the
// workspace opens) and is then discarded without being shown.
//
// Keys are compared as key combinations, not as texts: "Shift+Ctrl+F" as typed here and "Ctrl+Shift+F"
// as the toolkit writes a built-in key are the same key and conflict.
class KeyboardMapperDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr QChar separator = QChar(0x0001);

    KeyboardMapperDialog(KeyboardMapper* mapper, bool apply);

    const std::vector<SShortCut>& getEntries() const { return entries; }
    // The command of the list's current row; empty when there is none.
    QString currentCommand() const;

    // The key map text of a list of entries, and the entries of a text: a text cut off inside a pair
    // loses that pair.
    static QString composeDictionary(const std::vector<SShortCut>& entries);
    static std::vector<SShortCut> parseDictionary(const QString& text);
    // Whether two key texts name the same key combination.
    static bool sameKey(const QString& a, const QString& b);

    QLabel* textLabel1;
    QLineEdit* leShowCommands;
    QListWidget* lbCommandsFound;
    QLabel* textLabel2;
    QLineEdit* leShortCutForCommand;
    QPushButton* bRemove;
    QLabel* label2222;
    QLineEdit* leNewShortCut;
    QPushButton* bAssign;
    QLabel* textLabel4;
    QComboBox* cbShortCutCurrentlyUsedBy;
    QPushButton* bOk;
    QPushButton* bCancel;

public slots:
    void showPossibleCommandsSlot();
    void commandSelectedSlot(QListWidgetItem* item);
    void assignSlot();
    void removeSlot();
    void okSlot();
    void cancelSlot();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void languageChange();
    void loadDictionary();
    void storeDictionary();
    void applyDictionary();
    void listConflicts(const QString& key, const SShortCut* except);
    SShortCut* findEntry(const QString& name);

    KeyboardMapper* mapper;
    std::vector<SShortCut> entries;
};
