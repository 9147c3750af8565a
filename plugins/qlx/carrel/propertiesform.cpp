/*
 * Builds the carrel settings form. The base constructor lays out one group box holding a distance
 * spin box, a folder line edit and a browse button, and languageChange() gives them their texts.
 * PropertiesForm fills the widgets with the plug-in's current values and then passes each spin-box
 * or text change straight out through its own signals. Browsing only sets the line edit's text, so
 * a chosen folder reaches listeners through the same pathChanged signal as typing.
 */
#include "propertiesform.h"

#include <plugins/qlx/util/pluginprompts.h>

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace qlx::carrel {

CarrelPropertiesFormBase::CarrelPropertiesFormBase(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CarrelPropertiesFormBase"));
    setMinimumSize(249, 83);

    auto* formLayout = new QGridLayout(this);
    formLayout->setObjectName(QStringLiteral("CarrelPropertiesFormBaseLayout"));
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(6);

    PropertiesGroup = new QGroupBox(this);
    PropertiesGroup->setObjectName(QStringLiteral("PropertiesGroup"));
    auto* grid = new QGridLayout(PropertiesGroup);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);

    textLabel1 = new QLabel(PropertiesGroup);
    textLabel1->setObjectName(QStringLiteral("textLabel1"));
    grid->addWidget(textLabel1, 0, 0, 1, 2);
    distanceSpinBox = new QSpinBox(PropertiesGroup);
    distanceSpinBox->setObjectName(QStringLiteral("distanceSpinBox"));
    // QSpinBox clamps any value set outside this range, so a distance handed to PropertiesForm is
    // shown as at least 1.
    distanceSpinBox->setRange(1, 100000);
    grid->addWidget(distanceSpinBox, 0, 2);

    textLabel3 = new QLabel(PropertiesGroup);
    textLabel3->setObjectName(QStringLiteral("textLabel3"));
    grid->addWidget(textLabel3, 1, 0);
    tempDirEdit = new QLineEdit(PropertiesGroup);
    tempDirEdit->setObjectName(QStringLiteral("tempDirEdit"));
    grid->addWidget(tempDirEdit, 1, 1);
    selectDirButton = new QPushButton(PropertiesGroup);
    selectDirButton->setObjectName(QStringLiteral("selectDirButton"));
    grid->addWidget(selectDirButton, 1, 2);

    formLayout->addWidget(PropertiesGroup, 0, 0);
    // languageChange() uses every widget pointer, so it can only run once all of them have been
    // created above.
    languageChange();
    // Opens at the designed size unless the translated texts need more room.
    resize(QSize(249, 83).expandedTo(minimumSizeHint()));
}

void CarrelPropertiesFormBase::languageChange()
{
    const char* context = "CarrelPropertiesFormBase";
    setWindowTitle(QCoreApplication::translate(context, "Carrel Properties"));
    PropertiesGroup->setTitle(QCoreApplication::translate(context, "Carrel properties:"));
    textLabel1->setText(QCoreApplication::translate(context, "Operons minimal distance:"));
    textLabel3->setText(QCoreApplication::translate(context, "Temp dir:"));
    selectDirButton->setText(QCoreApplication::translate(context, "&Browse"));
    selectDirButton->setShortcut(QKeySequence(QCoreApplication::translate(context, "Alt+B")));
}

PropertiesForm::PropertiesForm(int distance, const QString& directory, QWidget* parent)
    : CarrelPropertiesFormBase(parent)
{
    // The values are seeded before the connections below exist, so filling the form emits neither
    // distanceChanged nor pathChanged.
    distanceSpinBox->setValue(distance);
    tempDirEdit->setText(directory);
    connect(distanceSpinBox, &QSpinBox::valueChanged, this, &PropertiesForm::distanceChanged);
    connect(tempDirEdit, &QLineEdit::textChanged, this, &PropertiesForm::pathChanged);
    connect(selectDirButton, &QPushButton::pressed, this, &PropertiesForm::selectDir);
}

void PropertiesForm::selectDir()
{
    const QString chosen =
        util::PluginPrompts::instance().getExistingDirectory(nullptr, QString(), tempDirEdit->text());
    // An empty answer, as from a cancelled chooser, keeps the typed folder; a real choice goes
    // through setText, which fires textChanged and so pathChanged.
    if (!chosen.isEmpty())
        tempDirEdit->setText(chosen);
}

} // namespace qlx::carrel
