/*
 * Builds the profiling form's widgets in ProfilingFormBase and gives them behaviour in
 * ProfilingForm. Picking a site, whether the user does it or setCurrentSite does, emits
 * siteSelected. That signal fills the profile field with a default name unless the user has edited
 * it; the edited flag is the state the slots share. Browse asks for a save path through the
 * prompts seam and checks it with mayWriteUserFile. updateErtTable fills the threshold list from
 * an error table and preselects a row, and whenever the current row changes it goes out as
 * thresholdSelected with its three numbers.
 */
#include "profilingform.h"

#include "pluginprompts.h"
#include "userfile.h"

#include <openapi/workspace.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <limits>

namespace qlx::util {

namespace {

// A field as a number; a text that is no number counts as 0.
float numberOf(const QString& text)
{
    bool ok = false;
    const float value = text.toFloat(&ok);
    // For example "0.05" gives 0.05, while "n/a" or an empty cell gives 0.
    return ok ? value : 0.0f;
}

} // namespace

ProfilingFormBase::ProfilingFormBase(QWidget* parent, const char* name) : QWidget(parent)
{
    // A null name falls back to the class name as the object name.
    setObjectName(QString::fromLatin1(name != nullptr ? name : "ProfilingFormBase"));

    auto* formLayout = new QVBoxLayout(this);
    formLayout->setObjectName(QStringLiteral("ProfilingFormBaseLayout"));
    // The outer layout has no margins; the inset comes from the group box's own layout.
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(6);

    profileGroup_ = new QGroupBox(this);
    profileGroup_->setObjectName(QStringLiteral("profileGroup_"));
    auto* groupLayout = new QVBoxLayout(profileGroup_);
    groupLayout->setContentsMargins(11, 11, 11, 11);
    groupLayout->setSpacing(6);
    auto* grid = new QGridLayout();
    grid->setAlignment(Qt::AlignTop);
    groupLayout->addLayout(grid);

    siteLabel_ = new QLabel(profileGroup_);
    siteLabel_->setObjectName(QStringLiteral("siteLabel_"));
    grid->addWidget(siteLabel_, 0, 0);
    siteBox_ = new QComboBox(profileGroup_);
    siteBox_->setObjectName(QStringLiteral("siteBox_"));
    siteBox_->setEditable(false);
    grid->addWidget(siteBox_, 0, 1);

    profileLabel_ = new QLabel(profileGroup_);
    profileLabel_->setObjectName(QStringLiteral("profileLabel_"));
    grid->addWidget(profileLabel_, 1, 0);
    profileEdit_ = new QLineEdit(profileGroup_);
    profileEdit_->setObjectName(QStringLiteral("profileEdit_"));
    grid->addWidget(profileEdit_, 1, 1);
    browseButton_ = new QPushButton(profileGroup_);
    browseButton_->setObjectName(QStringLiteral("browseButton_"));
    grid->addWidget(browseButton_, 1, 2);

    thresholdDivider_ = new QFrame(profileGroup_);
    thresholdDivider_->setObjectName(QStringLiteral("thresholdDivider_"));
    thresholdDivider_->setFrameShape(QFrame::HLine);
    thresholdDivider_->setFrameShadow(QFrame::Sunken);
    // The divider takes a row of its own and spans all three grid columns, under the label, field
    // and button.
    grid->addWidget(thresholdDivider_, 2, 0, 1, 3);

    thresholdLabel_ = new QLabel(profileGroup_);
    thresholdLabel_->setObjectName(QStringLiteral("thresholdLabel_"));
    grid->addWidget(thresholdLabel_, 3, 0, 1, 2);

    thresholdListView_ = new QTreeWidget(profileGroup_);
    thresholdListView_->setObjectName(QStringLiteral("thresholdListView_"));
    thresholdListView_->setColumnCount(3);
    thresholdListView_->setRootIsDecorated(false);
    // Sorting stays on by the threshold column, and ThresholdItem::operator< makes the comparison
    // numeric.
    thresholdListView_->setSortingEnabled(true);
    thresholdListView_->sortByColumn(0, Qt::AscendingOrder);
    grid->addWidget(thresholdListView_, 4, 0, 1, 3);

    formLayout->addWidget(profileGroup_);
    // Runs only after every widget exists, since it sets the text of each one.
    languageChange();
    // At least 501 by 238 pixels, larger when the laid-out widgets need more.
    resize(QSize(501, 238).expandedTo(minimumSizeHint()));
}

void ProfilingFormBase::languageChange()
{
    // All texts are looked up under the context "ProfilingFormBase", also when the widget is a
    // subclass.
    auto tr = [](const char* text) { return QCoreApplication::translate("ProfilingFormBase", text); };
    setWindowTitle(tr("Profiling Properties"));
    profileGroup_->setTitle(tr("profile"));
    siteLabel_->setText(tr("Site:"));
    profileLabel_->setText(tr("Profile:"));
    browseButton_->setText(tr("Browse"));
    thresholdLabel_->setText(tr("Error level"));
    thresholdListView_->setHeaderLabels({tr("Threshold"), tr("FN rate"), tr("FP rate")});
}

// Columns 0, 1 and 2 take the row's threshold, FN rate and FP rate.
ThresholdItem::ThresholdItem(QTreeWidget* view, const ThresholdRow& row)
    : QTreeWidgetItem(view, QStringList{row.threshold, row.fnRate, row.fpRate})
{
}

bool ThresholdItem::operator<(const QTreeWidgetItem& other) const
{
    const int column = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
    // Compares the sorted column as numbers: text order would put "10" before "9", but this puts 9
    // first. An item outside a tree compares column 0, and non-numbers count as 0.
    return numberOf(text(column)) < numberOf(other.text(column));
}

ProfilingForm::ProfilingForm(Workspace* workspace, const QString& name)
    : ProfilingFormBase(nullptr, nullptr), name(name), workspace(workspace)
{
    // Runs after the base constructor's languageChange, so this title replaces the generic
    // "profile".
    profileGroup_->setTitle(name + QStringLiteral(" profile"));
    // The list is still empty here, so the columns fit their header labels.
    for (int column = 0; column < 3; ++column)
        thresholdListView_->resizeColumnToContents(column);

    // textActivated comes only from the user's choice; setCurrentSite emits siteSelected itself
    // for choices made in code.
    connect(siteBox_, &QComboBox::textActivated, this, &ProfilingForm::siteSelected);
    connect(this, &ProfilingForm::siteSelected, this, &ProfilingForm::updateProfile);
    connect(profileEdit_, &QLineEdit::textChanged, this, &ProfilingForm::profileChanged);
    // Every change of the field marks the profile as edited, the form's own changes included;
    // setProfileByForm clears the mark after them.
    connect(this, &ProfilingForm::profileChanged, this, &ProfilingForm::markProfileChanged);
    connect(browseButton_, &QPushButton::clicked, this, &ProfilingForm::browseProfile);
    // Clearing the list reports a null current item, which changeThreshold ignores.
    connect(thresholdListView_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { changeThreshold(current); });
}

void ProfilingForm::clearSites()
{
    siteBox_->clear();
}

void ProfilingForm::addSite(const QByteArray& site)
{
    // Stored as Latin-1 text; profileText turns the field back into Latin-1 bytes.
    siteBox_->addItem(QString::fromLatin1(site));
}

void ProfilingForm::setCurrentSite(int index)
{
    siteBox_->setCurrentIndex(index);
    emit siteSelected(siteBox_->currentText());
}

QByteArray ProfilingForm::profileText() const
{
    return profileEdit_->text().toLatin1();
}

QString ProfilingForm::defaultProfileName(const QString& site) const
{
    // Without a workspace the base is empty and the name starts with "_". Example: workspace file
    // "my genome.ws", form name "TF" and site "s1" give "my_genome_TF_s1.prf".
    QString base = workspace != nullptr ? workspace->getFile().baseName() : QString();
    base.replace(QLatin1Char(' '), QLatin1Char('_'));
    return base + QLatin1Char('_') + name + QLatin1Char('_') + site + QStringLiteral(".prf");
}

void ProfilingForm::setProfileByForm(const QString& text)
{
    profileEdit_->setText(text);
    // setText has just set edited through textChanged and markProfileChanged. Clearing it keeps a
    // proposed name from counting as the user's, so the next site change may replace it.
    edited = false;
}

void ProfilingForm::updateErtTable(const ThresholdTable& table, float threshold, int column, bool lower)
{
    thresholdListView_->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(table.size());
    // Sorting is held back while filling, so the walk below sees the rows in table order.
    thresholdListView_->setSortingEnabled(false);
    // The items are also kept in table order in items, since the view reorders them once sorting
    // is back on.
    for (const ThresholdRow& row : table)
        items.append(new ThresholdItem(thresholdListView_, row));

    QTreeWidgetItem* chosen = nullptr;
    float chosenDistance = 0;
    // Picks the row nearest the threshold on the allowed side. The distance is threshold minus
    // value, or value minus threshold when lower, and only a distance of zero or more counts; a
    // non-numeric cell counts as infinity. Example, lower false, threshold 0.5, values 0.2, 0.45,
    // 0.6: 0.2 is taken at 0.3, 0.45 replaces it at 0.05, and 0.6 at -0.1 is passed over.
    for (QTreeWidgetItem* item : std::as_const(items)) {
        bool ok = false;
        float value = item->text(column).toFloat(&ok);
        if (!ok)
            value = std::numeric_limits<float>::infinity();
        const float distance = lower ? value - threshold : threshold - value;
        // A negative distance is kept only until any later row comes, so when no row lies on the
        // allowed side the last row in table order wins.
        if (chosen == nullptr || chosenDistance < 0 || (distance >= 0 && distance < chosenDistance)) {
            chosen = item;
            chosenDistance = distance;
        }
    }

    thresholdListView_->setSortingEnabled(true);
    // Sorting moves the items without deleting them, so chosen stays valid.
    thresholdListView_->sortByColumn(0, Qt::AscendingOrder);
    if (chosen != nullptr) {
        // Making the row current emits currentItemChanged, so the preselected row is sent out as
        // thresholdSelected just like a user's choice.
        thresholdListView_->setCurrentItem(chosen);
        thresholdListView_->scrollToItem(chosen);
    }
}

void ProfilingForm::updateProfile(const QString& site)
{
    // A profile the user typed or browsed to survives site changes.
    if (!edited)
        setProfileByForm(defaultProfileName(site));
}

void ProfilingForm::markProfileChanged()
{
    edited = true;
}

void ProfilingForm::browseProfile()
{
    // With no site chosen, nothing is asked.
    if (siteBox_->currentText().isEmpty())
        return;
    const QFileInfo given(profileEdit_->text());
    QString startPath;
    // The dialog's start path: an existing file is used as it stands, made absolute.
    if (given.exists() && !given.isDir()) {
        startPath = given.absoluteFilePath();
    } else if (given.isDir()) {
        startPath = given.isRelative()
                        ? given.absoluteFilePath()
                        : given.filePath() + QLatin1Char('/') + defaultProfileName(siteBox_->currentText());
    } else {
        // A path that does not exist keeps its file name, placed under its parent when that exists
        // and is absolute, else under the home directory. For example, "new.prf" typed alone gives
        // the home directory plus "/new.prf".
        const QDir parent = given.dir();
        startPath = (parent.exists() && !parent.isRelative() ? parent.absolutePath() : QDir::homePath()) +
                    QLatin1Char('/') + given.fileName();
    }
    const QString answer = PluginPrompts::instance().getSaveFileName(
        nullptr, tr("Save profile"), startPath, tr("Profiles (*.prf);;All files (*.*)"));
    // An empty answer means the dialog was cancelled, and a refused target leaves the field as it
    // was. askReplace is true, so the user is asked before an existing file is replaced.
    if (answer.isEmpty() || !mayWriteUserFile(workspace, this, answer, true))
        return;
    // Set before setText, which would also set it through markProfileChanged.
    edited = true;
    profileEdit_->setText(answer);
}

void ProfilingForm::changeThreshold(QTreeWidgetItem* item)
{
    // A null item comes when the list is cleared.
    if (item == nullptr)
        return;
    // The three columns as numbers, non-numbers as 0: threshold, FN rate, FP rate.
    emit thresholdSelected(
        ThresholdErrors{numberOf(item->text(0)), numberOf(item->text(1)), numberOf(item->text(2))});
}

} // namespace qlx::util
