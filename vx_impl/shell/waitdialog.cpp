#include "waitdialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QWindow>

WaitDialog::WaitDialog(QWidget* parent, const char* name)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("WaitDialogBase"));
    setModal(true);
    setWindowTitle(QCoreApplication::translate("WaitDialogBase", "Please wait..."));

    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("WaitDialogBaseLayout"));
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);

    pixmapLabel1 = new QLabel(this);
    pixmapLabel1->setObjectName(QStringLiteral("pixmapLabel1"));
    pixmapLabel1->setScaledContents(true);
    pixmapLabel1->setAlignment(Qt::AlignVCenter);
    pixmapLabel1->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
    layout->addWidget(pixmapLabel1);

    lMessage = new QLabel(this);
    lMessage->setObjectName(QStringLiteral("lMessage"));
    lMessage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lMessage->setTextFormat(Qt::RichText);
    lMessage->setText(QCoreApplication::translate("WaitDialogBase", "<p align=\"center\">Please wait...</p>"));
    layout->addWidget(lMessage);

    resize(minimumSizeHint().expandedTo(QSize(120, 56)));
}

WaitDialog::~WaitDialog()
{
    while (pushedCursors > 0) {
        QApplication::restoreOverrideCursor();
        --pushedCursors;
    }
}

void WaitDialog::showWait(const QString& message)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++pushedCursors;
    setMessage(message);
    show();
    paintNow();
}

void WaitDialog::setMessage(const QString& message)
{
    if (message.isEmpty())
        return;
    lMessage->setText(message);
    // The caller keeps the GUI thread busy after this returns, so the text must be painted now.
    lMessage->repaint();
}

void WaitDialog::hideWait()
{
    if (pushedCursors > 0) {
        QApplication::restoreOverrideCursor();
        --pushedCursors;
    }
    hide();
}

// The window system shows a new window some time after show() returns (without a window manager the
// window is mapped and exposed only when the server answers), and paint done before then is lost. The
// caller blocks the GUI thread as soon as this returns, so the window system's events are let in until
// the window is on screen, for a moment at most; the user's input stays queued for later.
void WaitDialog::paintNow()
{
    QWindow* window = windowHandle();
    if (window == nullptr)
        return;
    // What the window system has already sent comes first (the end of an earlier showing among it),
    // so that the exposure waited for below is this showing's.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const QDeadlineTimer deadline(exposeWaitMs);
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(exposeWaitMs);
    while (!window->isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    repaint();
}

QString WaitDialog::message() const
{
    return lMessage->text();
}

void WaitDialog::closeEvent(QCloseEvent* event)
{
    if (pushedCursors > 0) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void WaitDialog::reject()
{
    if (pushedCursors > 0)
        return;
    QDialog::reject();
}
