/*
 * Hosts at most one WorkspaceSplitter per open workspace. createSplitter must come first, because
 * setupViews, insertPane and removePane use the splitter without checking it. Only
 * getPaneContainer and ensurePaneVisible accept its absence. setupViews places the splitter in a
 * fresh vertical layout, and clear deletes the splitter and that layout again.
 */
#include "centralwidget.h"

#include "workspacesplitter.h"

#include <QVBoxLayout>

#include <utility>

CentralWidget::CentralWidget(QWidget* mainWindow)
    : QWidget(mainWindow)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Auto-fill paints the dark grey window colour wherever nothing covers the widget.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::darkGray);
    setPalette(pal);
}

WorkspaceSplitter* CentralWidget::createSplitter()
{
    splitter = new WorkspaceSplitter(this);
    return splitter;
}

QWidget* CentralWidget::getPaneContainer() const
{
    return splitter != nullptr ? splitter->getPaneContainer() : nullptr;
}

void CentralWidget::setupViews(QWidget* featureTable, QWidget* firstPane, QWidget* secondPane)
{
    splitter->setMainWidget(featureTable);
    splitter->insertPane(0, firstPane);
    if (secondPane != nullptr)
        splitter->insertPane(1, secondPane);
    // A widget holds one layout at a time, so clear must delete this one before the next
    // setupViews.
    layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    splitter->show();
}

void CentralWidget::insertPane(int position, QWidget* pane)
{
    splitter->insertPane(position, pane);
}

void CentralWidget::removePane(QWidget* pane)
{
    splitter->removePane(pane);
}

void CentralWidget::ensurePaneVisible(QWidget* pane)
{
    if (splitter != nullptr)
        splitter->ensurePaneVisible(pane);
}

void CentralWidget::clear()
{
    // The splitter is forgotten before it goes: the focus leaving its dying children reaches the
    // views, which ask for their pane to be shown.
    delete std::exchange(splitter, nullptr);
    delete layout;
    layout = nullptr;
    update();
}
