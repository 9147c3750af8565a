#pragma once

#include <QDialog>

class QTextEdit;

// A window with a read-only rich-text log. Text inside an <error> element is shown in red bold.
class LogDialog : public QDialog {
    Q_OBJECT
public:
    explicit LogDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false);

    void append(const QString& text);
    void clear();

    QTextEdit* log() const { return teLog; }

private:
    QTextEdit* teLog;
};
