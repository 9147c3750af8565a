#pragma once

#include <QDialog>

class QLabel;

// A modal note shown while the GUI thread reads a file or loads features without returning to the
// event loop. It also puts the wait cursor over every window of the program. Each show pushes one
// override cursor and each hide pops the one it pushed, so the application's cursor stack stays
// balanced however the dialog ends; the user cannot close it while the work runs. showWait returns
// only once the window is on screen with its message painted, for the caller's work starts then.
class WaitDialog : public QDialog {
    Q_OBJECT
public:
    explicit WaitDialog(QWidget* parent = nullptr, const char* name = nullptr);
    ~WaitDialog() override;

    void showWait(const QString& message);
    void setMessage(const QString& message);
    void hideWait();

    QString message() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    static constexpr int exposeWaitMs = 1000;

    void paintNow();

    QLabel* pixmapLabel1;
    QLabel* lMessage;
    int pushedCursors = 0;
};
