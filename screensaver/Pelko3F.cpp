#include "Pelko3F.h"

#include "QtButtonColor.h"
#include "QtFlies.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QStyle>

static const char* const sLabelStyle = "QLabel { color : white; }";

Pelko3F::Pelko3F(QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    QGroupBox* pGroupPreview = createPreview();

    QGroupBox* pGroupSettings = new QGroupBox(this);
    QLabel* pLabelColor = new QLabel("Color:", pGroupSettings);
    // The controls take their first values from the preview before they are
    // connected, so building the dialog runs none of its slots.
    QtButtonColor* pButtonColor = new QtButtonColor(pPreview->color(), pGroupSettings);
    connect(pButtonColor, SIGNAL(colorChanged(const QColor&)),
            this, SLOT(slotButtonColor(const QColor&)));

    QLabel* pLabelFlies = new QLabel("Flies:", pGroupSettings);
    QSlider* pSlider = new QSlider(Qt::Horizontal, pGroupSettings);
    pSlider->setPageStep(500);
    pSlider->setRange(1, 10000);
    pSlider->setTickInterval(500);
    pSlider->setTickPosition(QSlider::TicksBothSides);
    // A hand-edited count outside the range shows at the nearer end; the
    // preview keeps the count it read.
    pSlider->setValue(pPreview->count());
    connect(pSlider, SIGNAL(valueChanged(const int&)), this, SLOT(slotSlider(const int&)));

    QGridLayout* pLayoutSettings = new QGridLayout(pGroupSettings);
    pLayoutSettings->addWidget(pLabelColor, 0, 0, Qt::Alignment());
    pLayoutSettings->addWidget(pButtonColor, 0, 1, Qt::Alignment());
    pLayoutSettings->addWidget(pLabelFlies, 1, 0, Qt::Alignment());
    pLayoutSettings->addWidget(pSlider, 1, 1, Qt::Alignment());

    QDialogButtonBox* pButtonBox = new QDialogButtonBox(this);
    pButtonBox->addButton(QDialogButtonBox::Cancel);
    pButtonBox->addButton(QDialogButtonBox::Ok);
    // Icons set explicitly, whether or not the style puts them on dialog
    // buttons.
    QPushButton* pButtonCancel = pButtonBox->button(QDialogButtonBox::Cancel);
    pButtonCancel->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogCancelButton, nullptr, nullptr));
    connect(pButtonCancel, SIGNAL(clicked()), this, SLOT(reject()));
    QPushButton* pButtonOk = pButtonBox->button(QDialogButtonBox::Ok);
    pButtonOk->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogOkButton, nullptr, nullptr));
    connect(pButtonOk, SIGNAL(clicked()), this, SLOT(slotOk()));

    QGridLayout* pLayout = new QGridLayout(this);
    pLayout->addWidget(pGroupPreview);
    pLayout->addWidget(pGroupSettings);
    pLayout->addWidget(pButtonBox);

    // A little wider than the credits need, and never resized.
    adjustSize();
    setFixedWidth(width() * 12 / 10);
    setFixedHeight(height());
}

QGroupBox* Pelko3F::createPreview()
{
    QGroupBox* pGroup = new QGroupBox(this);
    pPreview = new QtFlies(pGroup);

    // A quarter, a fifth and a seventh of a logical inch.
    QFont fontLarge;
    fontLarge.setWeight(QFont::Bold);
    fontLarge.setFamily("Times new roman");
    fontLarge.setPixelSize(pPreview->logicalDpiY() / 4);
    QLabel* pLabelTitle = new QLabel(QCoreApplication::applicationName(), pPreview);
    pLabelTitle->setFont(fontLarge);
    pLabelTitle->setStyleSheet(sLabelStyle);

    QFont fontMedium;
    fontMedium.setFamily("Times new roman");
    fontMedium.setPixelSize(pPreview->logicalDpiY() / 5);
    QLabel* pLabelPerson = new QLabel("Pelko contributors", pPreview);
    pLabelPerson->setFont(fontMedium);
    pLabelPerson->setStyleSheet(sLabelStyle);

    QFont fontSmall;
    fontSmall.setPixelSize(logicalDpiY() / 7);
    QLabel* pLabelProfession = new QLabel("Swarm builders", pPreview);
    pLabelProfession->setFont(fontSmall);
    pLabelProfession->setStyleSheet(sLabelStyle);

    QLabel* pLabelResearch = new QLabel("Research into simple rules for flocking and swarming\n"
                                        "in small animated particles.", pPreview);
    pLabelResearch->setAlignment(Qt::AlignCenter);
    pLabelResearch->setFont(fontSmall);
    pLabelResearch->setStyleSheet(sLabelStyle);

    QLabel* pLabelContact = new QLabel("pelko@example.invalid", pPreview);
    pLabelContact->setFont(fontSmall);
    pLabelContact->setStyleSheet(sLabelStyle);

    // Only the glyphs cover the swarm: the labels draw no background.
    QGridLayout* pLayoutLabels = new QGridLayout(pPreview);
    pLayoutLabels->addWidget(pLabelTitle, 0, 0, Qt::AlignHCenter);
    pLayoutLabels->addWidget(pLabelPerson, 1, 0, Qt::AlignHCenter);
    pLayoutLabels->addWidget(pLabelProfession, 2, 0, Qt::AlignHCenter);
    pLayoutLabels->addWidget(pLabelResearch, 3, 0, Qt::AlignHCenter);
    pLayoutLabels->addWidget(pLabelContact, 4, 0, Qt::AlignHCenter);

    QGridLayout* pLayout = new QGridLayout(pGroup);
    pLayout->addWidget(pPreview);
    return pGroup;
}

void Pelko3F::slotButtonColor(const QColor& _cColor)
{
    pPreview->setColor(_cColor);
}

void Pelko3F::slotOk()
{
    if (!pPreview->saveSettings()) {
        // Stay open with the user's choices: Cancel still leaves, and OK
        // can be pressed again once the folder is fixed.
        QMessageBox::warning(this, QCoreApplication::applicationName(),
                             QString("The settings were not saved: %1 could not be written.")
                                 .arg(QDir::toNativeSeparators(pPreview->settingsFile())));
        return;
    }
    accept();
}

void Pelko3F::slotSlider(const int& _iValue)
{
    pPreview->setFlies(_iValue);
}
