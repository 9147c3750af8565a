/*
 * A modal dialog lists the loader's plug-ins in load order, one row each, and builds its form in
 * code with the object names of a designer form. Add asks for a file, has the loader load it and,
 * only on success, adds a row and registers the plug-in under the name it reports. Remove unloads
 * the selected row's plug-in, deletes the row and drops every registration of that file. Info
 * shows the plug-in's own texts, and Help opens a fixed help topic. Each row points at a PluginRef
 * that the loader owns.
 */
#include "pluginmanagementdialog.h"

#include "pluginicon.h"
#include "pluginloader.h"
#include "pluginref.h"

#include <vx_impl/widgets/helpinterface.h>
#include <vx_impl/widgets/prompts.h>

#include <openapi/settings.h>
#include <openapi/velmoraplugin.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLibrary>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The context here must match the one QT_TRANSLATE_NOOP gives each id, or the ids are shown
// untranslated.
QString formText(const char* id)
{
    return QCoreApplication::translate("PluginManagementDialogBase", id);
}

} // namespace

// Constructed with its list, the item is appended to that list and owned by it.
PluginManagementDialog::PluginItem::PluginItem(QListWidget* list, PluginRef* ref)
    : QListWidgetItem(pluginIcon(), ref->plugin->getName(), list)
    , ref(ref)
{
}

PluginManagementDialog::PluginManagementDialog(PluginLoader* loader, HelpInterface* help, QWidget* parent)
    : QDialog(parent)
    , loader(loader)
    , help(help)
{
    setObjectName(QStringLiteral("PluginManagementDialogBase"));
    setModal(true);
    setWindowTitle(formText(QT_TRANSLATE_NOOP("PluginManagementDialogBase", "plugin_dial_caption")));
    setWindowIcon(pluginIcon());

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("PluginManagementDialogBaseLayout"));
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);

    namesBox = new QListWidget(this);
    namesBox->setObjectName(QStringLiteral("namesBox"));
    namesBox->setMinimumSize(150, 250);
    namesBox->setWhatsThis(formText(QT_TRANSLATE_NOOP("PluginManagementDialogBase", "plug_list_wit")));
    namesBox->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->addWidget(namesBox, 0, 0);

    auto* buttons = new QVBoxLayout();
    buttons->setObjectName(QStringLiteral("layout2"));
    buttons->setSpacing(6);
    // Auto-default is off so that Enter does not press Add or Remove; only OK is the default
    // button.
    auto makeButton = [this, buttons](const char* name, const char* text) {
        auto* button = new QPushButton(formText(text), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    addButton = makeButton("addButton", QT_TRANSLATE_NOOP("PluginManagementDialogBase", "add_new_button"));
    infoButton = makeButton("infoButton", QT_TRANSLATE_NOOP("PluginManagementDialogBase", "plug_info_button"));
    removeButton = makeButton("removeButton", QT_TRANSLATE_NOOP("PluginManagementDialogBase", "remove_button"));
    helpButton = makeButton("helpButton", QT_TRANSLATE_NOOP("PluginManagementDialogBase", "help_button"));
    buttons->addItem(new QSpacerItem(20, 90, QSizePolicy::Minimum, QSizePolicy::Expanding));
    okButton = makeButton("okButton", QT_TRANSLATE_NOOP("PluginManagementDialogBase", "ok_button"));
    okButton->setAutoDefault(true);
    okButton->setDefault(true);
    grid->addLayout(buttons, 0, 1);

    // Info comes before Add in the tab order, though Add stands above it.
    setTabOrder(namesBox, infoButton);
    setTabOrder(infoButton, addButton);
    setTabOrder(addButton, removeButton);
    setTabOrder(removeButton, helpButton);
    setTabOrder(helpButton, okButton);

    connect(addButton, &QPushButton::clicked, this, &PluginManagementDialog::addClicked);
    connect(removeButton, &QPushButton::clicked, this, &PluginManagementDialog::removeClicked);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(helpButton, &QPushButton::clicked, this, &PluginManagementDialog::sl_help);
    connect(infoButton, &QPushButton::clicked, this, &PluginManagementDialog::infoClicked);

    // The signal is connected only after the rows exist, and both commands start disabled until a
    // row is highlighted.
    for (const std::unique_ptr<PluginRef>& ref : loader->getPlugins())
        new PluginItem(namesBox, ref.get());
    connect(namesBox, &QListWidget::currentRowChanged, this, &PluginManagementDialog::sl_highlighted);
    removeButton->setEnabled(false);
    infoButton->setEnabled(false);
}

QString PluginManagementDialog::fileFilter()
{
    // In the first filter only *.vxp files match, in the second *.so files match too, and the last
    // admits any file.
    return QStringLiteral("VX plug-ins (*.vxp);;Libraries (*.vxp *.so);;All files (*)");
}

void PluginManagementDialog::addClicked()
{
    Settings* settings = loader->getSettings();
    // The stored value is the path of the last chosen file, not of a folder, and the chooser
    // starts from it.
    const QString start = settings != nullptr ? settings->getString(PluginLoader::loadDirKey(), QString()) : QString();
    const QString path = Prompts::instance().getOpenFileName(parentWidget(), QString(), start, fileFilter());
    if (path.isEmpty())
        return;
    // Remembered before the load, so the next chooser starts there even when this load fails.
    if (settings != nullptr)
        settings->setString(PluginLoader::loadDirKey(), path);
    // With fromSettings false, the loader has already shown a plain error box when it returns
    // null, so nothing more is needed here.
    PluginRef* ref = loader->loadPlugin(path, false);
    if (ref == nullptr)
        return;
    auto* item = new PluginItem(namesBox, ref);
    namesBox->setCurrentItem(item);
    item->setSelected(true);
    namesBox->scrollToItem(item);
    // The loader keeps no registration of its own, so without this line the plug-in would not load
    // at the next start.
    loader->addToSettings(ref->plugin->getName(), QFileInfo(path).absoluteFilePath());
}

void PluginManagementDialog::removeClicked()
{
    PluginItem* item = selectedItem();
    if (item == nullptr)
        return;
    // The path must be read first: unloadPlugin erases the loader's PluginRef, which this row's
    // pointer refers to.
    const QString path = QFileInfo(item->getRef()->library->fileName()).absoluteFilePath();
    loader->unloadPlugin(item->getRef());
    delete item;
    if (selectedItem() == nullptr)
        removeButton->setEnabled(false);
    // The registration is dropped after the unload, keyed by the absolute file, and its record of
    // a passed check goes with it.
    loader->removeFromSettings(path);
}

void PluginManagementDialog::infoClicked()
{
    PluginItem* item = selectedItem();
    if (item == nullptr)
        return;
    const VelmoraPlugin* plugin = item->getRef()->plugin;
    // The three texts are the plug-in's own and are shown as text, never read as markup.
    auto line = [](const QString& label, const QString& value) {
        // Each line is a bold label followed by the escaped value and a line break.
        return QStringLiteral("<b>") + label + QStringLiteral(" </b>") + value.toHtmlEscaped() + QStringLiteral("<br>");
    };
    const QString text = line(tr("plugin_name"), plugin->getName()) + line(tr("plugin_version"), plugin->getVersion())
                         + line(tr("plugin_desc"), plugin->getDescription());
    Prompts::instance().showRichMessage(QMessageBox::Information, this, tr("plugin_info_caption"), text,
                                        tr("plugin_info_button_ok"));
}

void PluginManagementDialog::sl_help()
{
    if (help != nullptr)
        help->showHelp(QStringLiteral("PluginManagementDialog"));
}

void PluginManagementDialog::sl_highlighted(int row)
{
    // The row is -1 when no row is current, for example once the last row has been deleted.
    const bool any = row >= 0;
    // The highlighted row is the one the commands act on: focus alone can make a row current without
    // selecting it, and the enabled buttons would then do nothing.
    if (any && !namesBox->item(row)->isSelected())
        namesBox->item(row)->setSelected(true);
    removeButton->setEnabled(any);
    infoButton->setEnabled(any);
}

PluginManagementDialog::PluginItem* PluginManagementDialog::selectedItem() const
{
    const QList<QListWidgetItem*> selected = namesBox->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    // Every row the dialog adds is a PluginItem, and single selection leaves at most one selected
    // row.
    return static_cast<PluginItem*>(selected.constFirst());
}
