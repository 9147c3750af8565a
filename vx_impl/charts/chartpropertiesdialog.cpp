/*
 * Builds a chart properties form in code, fills it from a chart and reports whether it was closed
 * with OK. The constructor makes the widgets, sets their texts through languageChange and connects
 * the slots. execForChart then loads the chart's values, runs the dialog through Prompts and
 * returns the flag that okButton clears. While the user edits, the spin-box slots keep the
 * minimum, maximum and step consistent. The colours are kept only in the swatch labels' palettes,
 * which the colour accessors read back.
 */
#include "chartpropertiesdialog.h"

#include "chart.h"

#include <vx_impl/widgets/helpinterface.h>
#include <vx_impl/widgets/prompts.h>

#include <openapi/graphalgorithm.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The upper bound, in bases, of the window size boxes and of the step box in value mode.
constexpr int maxWindowBases = 1000000000;

// The ids are looked up in the "ChartPropertiesDialogBase" translation context; an id with no
// translation is shown as it is.
QString text(const char* id)
{
    return QCoreApplication::translate("ChartPropertiesDialogBase", id);
}

} // namespace

ChartPropertiesDialog::ChartPropertiesDialog(HelpInterface* help, QWidget* parent)
    : QDialog(parent), help(help)
{
    setObjectName(QStringLiteral("ChartPropertiesDialogBase"));

    windowGroupBox = new QGroupBox(this);
    windowGroupBox->setObjectName(QStringLiteral("windowGroupBox"));
    manualCB = new QCheckBox(windowGroupBox);
    manualCB->setObjectName(QStringLiteral("manualCB"));

    gbWindowSize = new QGroupBox(windowGroupBox);
    gbWindowSize->setObjectName(QStringLiteral("gbWindowSize"));
    const auto makeLabel = [](QWidget* owner, const char* name, int minWidth) {
        auto* label = new QLabel(owner);
        label->setObjectName(QLatin1String(name));
        label->setMinimumWidth(minWidth);
        return label;
    };
    const auto makeSpin = [](QWidget* owner, const char* name, int min, int max) {
        auto* spin = new QSpinBox(owner);
        spin->setObjectName(QLatin1String(name));
        spin->setRange(min, max);
        return spin;
    };
    tlMinWinSize = makeLabel(gbWindowSize, "tlMinWinSize", 110);
    // Both size boxes start with the full range. Once values arrive, minWinSizeChanged and
    // maxWinSizeChanged narrow each box against the other.
    sbMinWinSize = makeSpin(gbWindowSize, "sbMinWinSize", 1, maxWindowBases);
    tlMinWinSize->setBuddy(sbMinWinSize);
    tlMaxWinSize = makeLabel(gbWindowSize, "tlMaxWinSize", 110);
    sbMaxWinSize = makeSpin(gbWindowSize, "sbMaxWinSize", 1, maxWindowBases);
    tlNumberOfSteps = makeLabel(gbWindowSize, "tlNumberOfSteps", 90);
    // The slider's window sizes are spread over positions − 1 intervals: one position has none.
    sbNumberOfSteps = makeSpin(gbWindowSize, "sbNumberOfSteps", 2, 99);
    auto* sizeLayout = new QGridLayout(gbWindowSize);
    sizeLayout->setSpacing(6);
    sizeLayout->addWidget(tlMinWinSize, 0, 0);
    sizeLayout->addWidget(sbMinWinSize, 0, 1);
    sizeLayout->addWidget(tlMaxWinSize, 1, 0);
    sizeLayout->addWidget(sbMaxWinSize, 1, 1);
    sizeLayout->addWidget(tlNumberOfSteps, 2, 0);
    sizeLayout->addWidget(sbNumberOfSteps, 2, 1);

    gbWindowStep = new QGroupBox(windowGroupBox);
    gbWindowStep->setObjectName(QStringLiteral("gbWindowStep"));
    tlWinStep = makeLabel(gbWindowStep, "tlWinStep", 90);
    // Bases up to any window; percent mode narrows the range when it is chosen.
    sbWinStep = makeSpin(gbWindowStep, "sbWinStep", 1, maxWindowBases);
    textLabel2 = makeLabel(gbWindowStep, "textLabel2", 0);
    rbPercent = new QRadioButton(gbWindowStep);
    rbPercent->setObjectName(QStringLiteral("rbPercent"));
    rbValue = new QRadioButton(gbWindowStep);
    rbValue->setObjectName(QStringLiteral("rbValue"));
    // The group is exclusive, so checking one radio button unchecks the other.
    stepTypeGroup = new QButtonGroup(this);
    stepTypeGroup->addButton(rbPercent);
    stepTypeGroup->addButton(rbValue);
    auto* stepLayout = new QGridLayout(gbWindowStep);
    stepLayout->setSpacing(6);
    stepLayout->addWidget(tlWinStep, 0, 0);
    stepLayout->addWidget(sbWinStep, 0, 1, 1, 2);
    stepLayout->addWidget(textLabel2, 1, 0);
    stepLayout->addWidget(rbPercent, 1, 1);
    stepLayout->addWidget(rbValue, 1, 2);

    auto* windowLayout = new QVBoxLayout(windowGroupBox);
    windowLayout->setSpacing(6);
    windowLayout->addWidget(manualCB);
    windowLayout->addWidget(gbWindowSize);
    windowLayout->addWidget(gbWindowStep);

    gbBgColor = new QGroupBox(this);
    gbBgColor->setObjectName(QStringLiteral("gbBgColor"));
    const auto makeSwatch = [this](const char* name) {
        auto* swatch = new QLabel(gbBgColor);
        swatch->setObjectName(QLatin1String(name));
        swatch->setFrameShape(QFrame::Box);
        swatch->setMinimumSize(40, 20);
        swatch->setAutoFillBackground(true);
        // Every swatch starts white until execForChart sets the chart's colours.
        setSwatch(swatch, Qt::white);
        return swatch;
    };
    const auto makeColorButton = [this](const char* name) {
        auto* button = new QToolButton(gbBgColor);
        button->setObjectName(QLatin1String(name));
        button->setAutoRaise(true);
        button->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
        return button;
    };
    tlBgColor = makeLabel(gbBgColor, "tlBgColor", 90);
    tlBgPalette = makeSwatch("tlBgPalette");
    tbBgColor = makeColorButton("tbBgColor");
    tlFgColor = makeLabel(gbBgColor, "tlFgColor", 90);
    tlFgPalette = makeSwatch("tlFgPalette");
    tbFgColor = makeColorButton("tbFgColor");
    tlLineWidth = makeLabel(gbBgColor, "tlLineWidth", 90);
    sbLineWidth = makeSpin(gbBgColor, "sbLineWidth", 1, 5);
    auto* lookLayout = new QGridLayout(gbBgColor);
    lookLayout->setSpacing(6);
    lookLayout->addWidget(tlBgColor, 0, 0);
    lookLayout->addWidget(tlBgPalette, 0, 1);
    lookLayout->addWidget(tbBgColor, 0, 2);
    lookLayout->addWidget(tlFgColor, 1, 0);
    lookLayout->addWidget(tlFgPalette, 1, 1);
    lookLayout->addWidget(tbFgColor, 1, 2);
    lookLayout->addWidget(tlLineWidth, 2, 0);
    lookLayout->addWidget(sbLineWidth, 2, 1, 1, 2);

    pbHelp = new QPushButton(this);
    pbHelp->setObjectName(QStringLiteral("pbHelp"));
    // Help and Cancel are not auto-default, so Enter goes to OK even while one of them has focus.
    pbHelp->setAutoDefault(false);
    pbOK = new QPushButton(this);
    pbOK->setObjectName(QStringLiteral("pbOK"));
    pbOK->setDefault(true);
    pbCancel = new QPushButton(this);
    pbCancel->setObjectName(QStringLiteral("pbCancel"));
    pbCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("layout23"));
    buttons->addWidget(pbHelp);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(pbOK);
    buttons->addWidget(pbCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("ChartPropertiesDialogBaseLayout"));
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    layout->addWidget(windowGroupBox);
    layout->addWidget(gbBgColor);
    layout->addLayout(buttons);

    setTabOrder(sbMinWinSize, sbMaxWinSize);
    setTabOrder(sbMaxWinSize, sbNumberOfSteps);
    setTabOrder(sbNumberOfSteps, sbWinStep);
    setTabOrder(sbWinStep, rbPercent);
    setTabOrder(rbPercent, rbValue);
    setTabOrder(rbValue, tbBgColor);
    setTabOrder(tbBgColor, tbFgColor);
    setTabOrder(tbFgColor, sbLineWidth);
    setTabOrder(sbLineWidth, pbHelp);
    setTabOrder(pbHelp, pbOK);
    setTabOrder(pbOK, pbCancel);

    languageChange();
    // The dialog opens at its size hint or at 322 by 422, whichever is larger in each direction.
    resize(minimumSizeHint().expandedTo(QSize(322, 422)));

    connect(pbCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(pbOK, &QPushButton::clicked, this, &ChartPropertiesDialog::okButton);
    connect(sbMinWinSize, &QSpinBox::valueChanged, this, &ChartPropertiesDialog::minWinSizeChanged);
    connect(sbMaxWinSize, &QSpinBox::valueChanged, this, &ChartPropertiesDialog::maxWinSizeChanged);
    // Only rbPercent is connected: checking rbValue unchecks rbPercent, which emits toggled(false)
    // and so switches the step box to bases.
    connect(rbPercent, &QRadioButton::toggled, this, &ChartPropertiesDialog::percentToggled);
    connect(tbBgColor, &QToolButton::clicked, this, &ChartPropertiesDialog::bgColorButton);
    connect(tbFgColor, &QToolButton::clicked, this, &ChartPropertiesDialog::fgColorButton);
    connect(pbHelp, &QPushButton::clicked, this, &ChartPropertiesDialog::helpButton);
    connect(manualCB, &QCheckBox::toggled, this, &ChartPropertiesDialog::sl_manualModeToggle);
}

void ChartPropertiesDialog::languageChange()
{
    setWindowTitle(text("caption"));
    setWhatsThis(text("dialog_wit"));
    windowGroupBox->setTitle(text("manual_mode_group_label"));
    manualCB->setText(text("manual_mode_label"));
    gbWindowSize->setTitle(text("window_size_group_label"));
    gbWindowSize->setWhatsThis(text("window_size_group_wit"));
    tlMinWinSize->setText(text("min_win_size_label"));
    tlMaxWinSize->setText(text("max_win_size_label"));
    tlNumberOfSteps->setText(text("nums_steps_label"));
    gbWindowStep->setTitle(text("window_step_group_label"));
    gbWindowStep->setWhatsThis(text("window_step_group_wit"));
    tlWinStep->setText(text("window_step_size_label"));
    textLabel2->setText(text("window_step_type_label"));
    rbPercent->setText(text("step_percent_radio"));
    rbValue->setText(text("step_value_radio"));
    gbBgColor->setTitle(text("graphics_group_label"));
    gbBgColor->setWhatsThis(text("graphics_group_wit"));
    tlBgColor->setText(text("bg_color_label"));
    tbBgColor->setShortcut(QKeySequence(QStringLiteral("Alt+B")));
    tbBgColor->setToolTip(text("set_bg_color_tt"));
    tbBgColor->setWhatsThis(text("set_bg_color_wit"));
    tlFgColor->setText(text("fg_color_label"));
    tbFgColor->setShortcut(QKeySequence(QStringLiteral("Alt+F")));
    tbFgColor->setToolTip(text("set_fg_color_tt"));
    tbFgColor->setWhatsThis(text("set_fg_color_wit"));
    tlLineWidth->setText(text("line_width_label"));
    pbHelp->setText(text("help_button"));
    pbOK->setText(text("ok_button"));
    pbCancel->setText(text("cancel_button"));
}

// The step box gets its mode and range before its value, and in percent mode the percentage itself,
// so that OK on an unchanged dialog gives the chart back the step it had.
int ChartPropertiesDialog::execForChart(const Chart* chart)
{
    // Set back to 1 so that a second run of the same dialog reports cancel unless OK is pressed
    // during that run.
    cancelled = 1;
    const bool manualAllowed = chart->getAlgorithm()->allowManualWindowMode();
    const bool manual = manualAllowed && chart->isManualWindowMode();
    manualCB->setChecked(manual);
    manualCB->setEnabled(manualAllowed);
    // Called directly because setChecked emits toggled only on a change. On a first run with
    // manual off the box is already unchecked, and without this call the groups would stay
    // enabled.
    sl_manualModeToggle(manual);

    // The sizes are set before the step mode because value mode bounds the step by the minimum
    // window box. Setting the minimum to 500 first raises the maximum box's floor to 500; setting
    // the maximum to 2000 then caps the minimum box at 2000.
    sbMinWinSize->setValue(chart->getMinWindowSize());
    sbMaxWinSize->setValue(chart->getMaxWindowSize());
    sbNumberOfSteps->setValue(chart->getSliderPositions());

    const bool percent = chart->isStepInPercent();
    rbPercent->setChecked(percent);
    rbValue->setChecked(!percent);
    // Called directly for the same reason as the manual toggle above: when rbPercent already has
    // the wanted state, setChecked sends no signal and the step range would not be set.
    percentToggled(percent);
    sbWinStep->setValue(percent ? chart->getWindow().stepPercent : chart->getStep());

    setSwatch(tlBgPalette, chart->getBackgroundColor());
    setSwatch(tlFgPalette, chart->getForegroundColor());
    sbLineWidth->setValue(chart->getLineWidth());

    // Returns the flag as okButton left it, so the result is 0 only when OK was clicked during
    // this run.
    Prompts::instance().execDialog(*this);
    return cancelled;
}

QColor ChartPropertiesDialog::backgroundColor() const
{
    return swatchColor(tlBgPalette);
}

QColor ChartPropertiesDialog::foregroundColor() const
{
    return swatchColor(tlFgPalette);
}

void ChartPropertiesDialog::okButton()
{
    // Cleared before accept() so that the flag is already 0 when the dialog closes.
    cancelled = 0;
    accept();
}

void ChartPropertiesDialog::minWinSizeChanged(int value)
{
    // When a new minimum of 500 exceeds the maximum box's value, QSpinBox raises that value to
    // 500. Its valueChanged then calls maxWinSizeChanged, which caps the minimum box at 500.
    sbMaxWinSize->setMinimum(value);
    // A step in bases stays within the smallest window, whichever changes last.
    if (rbValue->isChecked())
        sbWinStep->setMaximum(value);
}

void ChartPropertiesDialog::maxWinSizeChanged(int value)
{
    sbMinWinSize->setMaximum(value);
}

void ChartPropertiesDialog::percentToggled(bool on)
{
    if (on) {
        // A percentage taken from the chart below 10 is clamped to 10 when execForChart sets it.
        sbWinStep->setRange(10, 100);
        sbWinStep->setSingleStep(10);
        sbWinStep->setSuffix(QStringLiteral("%"));
    } else {
        // Switching to bases clamps the step to the current minimum window: a step of 100 with a
        // minimum window of 50 becomes 50.
        sbWinStep->setRange(1, sbMinWinSize->value());
        sbWinStep->setSingleStep(1);
        sbWinStep->setSuffix(QString());
    }
}

void ChartPropertiesDialog::bgColorButton()
{
    // Only a valid colour replaces the swatch; otherwise the colour shown before is kept.
    const QColor chosen = Prompts::instance().getColor(swatchColor(tlBgPalette), nullptr);
    if (chosen.isValid())
        setSwatch(tlBgPalette, chosen);
}

void ChartPropertiesDialog::fgColorButton()
{
    const QColor chosen = Prompts::instance().getColor(swatchColor(tlFgPalette), nullptr);
    if (chosen.isValid())
        setSwatch(tlFgPalette, chosen);
}

void ChartPropertiesDialog::helpButton()
{
    // Without a help interface the button does nothing.
    if (help != nullptr)
        help->showHelp(QStringLiteral("ChartPropertiesDialog"));
}

void ChartPropertiesDialog::sl_manualModeToggle(bool on)
{
    // Disabling a group box disables every widget in it but keeps their values, so the chart can
    // still read them after OK in either mode.
    gbWindowSize->setEnabled(on);
    gbWindowStep->setEnabled(on);
}

void ChartPropertiesDialog::setSwatch(QLabel* swatch, const QColor& color)
{
    QPalette palette = swatch->palette();
    // The colour is stored in the label's Window role; makeSwatch turned on auto-fill so that the
    // label paints it, and swatchColor reads the same role back.
    palette.setColor(QPalette::Window, color);
    swatch->setPalette(palette);
}

QColor ChartPropertiesDialog::swatchColor(const QLabel* swatch)
{
    return swatch->palette().color(QPalette::Window);
}
