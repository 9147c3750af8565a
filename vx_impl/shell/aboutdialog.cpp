/*
 * Builds a modal about box of fixed size: a logo drawn in code on the left, three rich-text
 * information labels on the right, a separator line and a close button. The constructor lays out
 * the widgets with placeholder texts. fillLabels puts in the translated texts built from the
 * static strings and sizes the dialog again. run does this and then shows the dialog until it is
 * closed.
 */
#include "aboutdialog.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

const char* const AboutDialog::releaseDate = "Oct 18 2006";
const char* const AboutDialog::programVersion = "1.3.6";
const char* const AboutDialog::openApiVersion = "1.3.1";

namespace {

QPixmap logoPixmap()
{
    // The background matches the frame's window colour, so the logo has no visible edge.
    QPixmap logo(200, 100);
    logo.fill(QColor(255, 252, 252));
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 90, 160), 3));
    // A double strand: two phase-shifted waves with rungs between them.
    QPainterPath a, b;
    for (int x = 10; x <= 190; ++x) {
        // t runs from 0 at x = 10 to 3π at x = 190, a wave and a half. At x = 100, t = 1.5π and
        // sin is -1, so ya = 20 and yb = 80.
        const double t = (x - 10) / 180.0 * 2 * 3.14159265358979 * 1.5;
        // yb mirrors ya about y = 50, so the two waves are in antiphase and cross wherever sin is
        // 0.
        const double ya = 50 + 30 * std::sin(t), yb = 50 - 30 * std::sin(t);
        if (x == 10) {
            a.moveTo(x, ya);
            b.moveTo(x, yb);
        } else {
            a.lineTo(x, ya);
            b.lineTo(x, yb);
        }
        // Rungs fall every 12 pixels, at x = 16, 28 and so on up to 184. They are drawn at once,
        // before either wave, so the waves paint over their ends.
        if (x % 12 == 4) {
            p.setPen(QPen(QColor(200, 80, 80), 1));
            p.drawLine(QPointF(x, ya), QPointF(x, yb));
        }
    }
    // The rungs switched the pen, so the wave pen has to be set again.
    p.setPen(QPen(QColor(40, 90, 160), 3));
    p.drawPath(a);
    p.drawPath(b);
    return logo;
}

QLabel* infoLabel(QWidget* parent, const char* name)
{
    // A one-character placeholder gives each label a line's height, so the constructor's fitSize
    // has something to measure before fillLabels sets the real texts.
    auto* label = new QLabel(QStringLiteral("x"), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::RichText);
    return label;
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent, const char* name)
    : QDialog(parent)
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("AboutDialogBase"));
    setModal(true);
    setWindowTitle(QCoreApplication::translate("AboutDialogBase", "about_caption"));
    setWindowIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));

    // Row 0 holds the logo and the labels, row 1 the line across both columns, row 2 the button
    // row.
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("AboutDialogBaseLayout"));
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);

    auto* frame5 = new QFrame(this);
    frame5->setObjectName(QStringLiteral("frame5"));
    frame5->setFrameShape(QFrame::Box);
    frame5->setFrameShadow(QFrame::Raised);
    // Without background filling, the palette's window colour set below would not be painted.
    frame5->setAutoFillBackground(true);
    QPalette pal = frame5->palette();
    pal.setColor(QPalette::Window, QColor(255, 252, 252));
    frame5->setPalette(pal);
    auto* frameLayout = new QVBoxLayout(frame5);
    frameLayout->setObjectName(QStringLiteral("frame5Layout"));
    frameLayout->setContentsMargins(11, 11, 11, 11);
    frameLayout->setSpacing(6);
    auto* lLogotype = new QLabel(frame5);
    lLogotype->setObjectName(QStringLiteral("lLogotype"));
    lLogotype->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    lLogotype->setMinimumSize(100, 100);
    lLogotype->setScaledContents(false);
    lLogotype->setPixmap(logoPixmap());
    frameLayout->addWidget(lLogotype);
    grid->addWidget(frame5, 0, 0);

    auto* info = new QVBoxLayout;
    info->setObjectName(QStringLiteral("layout8"));
    info->setSpacing(6);
    lBuildDate = infoLabel(this, "lBuildDate");
    lBuildNum = infoLabel(this, "lBuildNum");
    lOpenApiVersion = infoLabel(this, "lOpenApiVersion");
    info->addWidget(lBuildDate);
    info->addWidget(lBuildNum);
    info->addWidget(lOpenApiVersion);
    info->addStretch();
    grid->addLayout(info, 0, 1);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 1, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("layout51"));
    buttons->addStretch();
    auto* pbClose = new QPushButton(QCoreApplication::translate("AboutDialogBase", "close_button"), this);
    pbClose->setObjectName(QStringLiteral("pbClose"));
    buttons->addWidget(pbClose);
    grid->addLayout(buttons, 2, 0, 1, 2);
    // Closing the dialog also ends the event loop that run starts with exec.
    connect(pbClose, &QPushButton::clicked, this, &QDialog::close);

    fitSize();
}

void AboutDialog::fitSize()
{
    // Polishing and activating the layout first makes the size hint count the texts just set.
    ensurePolished();
    layout()->invalidate();
    layout()->activate();
    // Each dimension is raised to its minimum on its own: a hint of 280 by 210 gives 320 by 210.
    setFixedSize(sizeHint().expandedTo(QSize(320, 187)));
}

void AboutDialog::fillLabels()
{
    // tr uses the class as context; each key holds a %1 for the value.
    lBuildDate->setText(tr("about_build_date_%1").arg(QString::fromLatin1(releaseDate)));
    lBuildNum->setText(tr("about_build_num_%1").arg(QString::fromLatin1(programVersion)));
    lOpenApiVersion->setText(tr("about_openapi_ver_%1").arg(QString::fromLatin1(openApiVersion)));
    fitSize();
}

void AboutDialog::run()
{
    // Labels are filled before exec, so the dialog appears already at its final size.
    fillLabels();
    exec();
}
