/*
 * Builds a log window from a read-only text view above a right-aligned Close button. Appended text
 * is rewritten so that the log's error elements become red bold spans before the view renders it
 * as rich text.
 */
#include "logdialog.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QStyle>
#include <QTextEdit>

namespace {

// Qt's rich text knows no custom elements: the log's "error" element becomes a styled span.
QString withErrorStyle(const QString& text)
{
    // The opening pattern matches "<error>" or "<error" followed by whitespace and attributes, so
    // "<errors>" is left alone; both expressions are static and compiled once. For example,
    // "<error id=1>bad</error >" becomes a red bold span around "bad".
    static const QRegularExpression open(QStringLiteral("<error(\\s[^>]*)?>"));
    static const QRegularExpression close(QStringLiteral("</error\\s*>"));
    QString html = text;
    html.replace(open, QStringLiteral("<span style=\"color:red; font-weight:600;\">"));
    html.replace(close, QStringLiteral("</span>"));
    return html;
}

} // namespace

LogDialog::LogDialog(QWidget* parent, const char* name, bool modal)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    // A null name falls back to the default object name.
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("LogDialogBase"));
    setModal(modal);
    setWindowTitle(QCoreApplication::translate("LogDialogBase", "Log"));
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("LogDialogBaseLayout"));
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);

    teLog = new QTextEdit(this);
    teLog->setObjectName(QStringLiteral("teLog"));
    teLog->setReadOnly(true);
    teLog->setLineWrapMode(QTextEdit::WidgetWidth);
    // Words wider than the view are broken anywhere, so a long path without spaces still wraps
    // inside the widget width.
    teLog->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    grid->addWidget(teLog, 0, 0);

    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("layout20"));
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* pbClose = new QPushButton(QCoreApplication::translate("LogDialogBase", "Close"), this);
    pbClose->setObjectName(QStringLiteral("pbClose"));
    // Not auto-default, so pressing Enter in the dialog does not close it through this button.
    pbClose->setAutoDefault(false);
    row->addWidget(pbClose);
    grid->addLayout(row, 1, 0);

    connect(pbClose, &QPushButton::clicked, this, &QDialog::close);
    // The dialog starts at 366 by 349 or at the layout's minimum size hint, whichever is larger in
    // each dimension.
    resize(minimumSizeHint().expandedTo(QSize(366, 349)));
}

void LogDialog::append(const QString& text)
{
    // Each call adds its text as a new paragraph after the existing ones.
    teLog->append(withErrorStyle(text));
}

void LogDialog::clear()
{
    teLog->clear();
}
