/*
 * Tests the settings dialog Pelko3F: its widget tree, its label fonts per DPI, the starting values
 * read from Pelko.ini beside the test binary, how the colour button and slider drive the preview,
 * and what OK, Cancel and Escape write. Parts finds each widget by its position in the layouts, so
 * a change to the dialog's layout shows up here first. Every test starts and ends with no settings
 * file, and rand() is the fake one, so the draws made while creating flies can be counted.
 */
#include "Pelko3F.h"

#include "QtButtonColor.h"
#include "QtFlies.h"
#include "rand_fake.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QStyle>
#include <QtTest>

namespace {

QString settingsFile()
{
    // Pelko.ini beside the test binary; the tests expect the dialog to read and write this path.
    return QCoreApplication::applicationDirPath() + "/Pelko.ini";
}

// The file, or the folder that a test puts in its place.
void removeSettings()
{
    QFile::remove(settingsFile());
    // rmdir succeeds only on an empty folder, and both calls fail quietly when nothing is there.
    QDir().rmdir(settingsFile());
}

// A file as the dialog's OK writes it; an invalid colour leaves "Color" out
// and a negative count leaves "Fly" out.
void writeSettings(const QColor& _cColor, const int& _iValue)
{
    QSettings settings(settingsFile(), QSettings::IniFormat);
    if (_cColor.isValid())
        settings.setValue("Color", QVariant(_cColor));
    if (_iValue >= 0)
        settings.setValue("Fly", _iValue);
}

QByteArray fileContents()
{
    QFile file(settingsFile());
    // A marker that no real content matches, so comparing before and after also tells a missing
    // file from an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<none>");
    return file.readAll();
}

// The dialog's widgets, found the way its layouts hold them.
struct Parts
{
    explicit Parts(Pelko3F& dialog)
    {
        // Fixed positions are assumed: preview box in row 0, settings in row 1, buttons in row 2,
        // all in one column; a different arrangement makes these lookups fail.
        pOuter = qobject_cast<QGridLayout*>(dialog.layout());
        pPreviewBox = qobject_cast<QGroupBox*>(pOuter->itemAtPosition(0, 0)->widget());
        pSettingsBox = qobject_cast<QGroupBox*>(pOuter->itemAtPosition(1, 0)->widget());
        pButtonBox = qobject_cast<QDialogButtonBox*>(pOuter->itemAtPosition(2, 0)->widget());
        // The preview is the first item of its box, and the preview's own grid layout holds the
        // labels.
        pPreview = qobject_cast<QtFlies*>(pPreviewBox->layout()->itemAt(0)->widget());
        pSettings = qobject_cast<QGridLayout*>(pSettingsBox->layout());
        pButtonColor = qobject_cast<QtButtonColor*>(pSettings->itemAtPosition(0, 1)->widget());
        pSlider = qobject_cast<QSlider*>(pSettings->itemAtPosition(1, 1)->widget());
        pLabels = qobject_cast<QGridLayout*>(pPreview->layout());
        pOk = pButtonBox->button(QDialogButtonBox::Ok);
        pCancel = pButtonBox->button(QDialogButtonBox::Cancel);
    }

    QLabel* label(int iRow) const
    {
        // Labels stand in column 0, one per row: row 0 is the title and rows 1 to 4 are the credit
        // lines.
        return qobject_cast<QLabel*>(pLabels->itemAtPosition(iRow, 0)->widget());
    }

    QGridLayout* pOuter;
    QGroupBox* pPreviewBox;
    QGroupBox* pSettingsBox;
    QDialogButtonBox* pButtonBox;
    QtFlies* pPreview;
    QGridLayout* pSettings;
    QtButtonColor* pButtonColor;
    QSlider* pSlider;
    QGridLayout* pLabels;
    QPushButton* pOk;
    QPushButton* pCancel;
};

// Shows the dialog and tries 77 blue flies in it, as a user would.
bool showAndTryBlue77(Pelko3F& dialog, const Parts& parts)
{
    dialog.show();
    // Returns false when the window is not exposed in time, and the caller's QVERIFY then stops
    // the test.
    if (!QTest::qWaitForWindowExposed(&dialog))
        return false;
    // 77 and blue differ from every value the tests write and from the defaults, so any leak into
    // the file or the preview is visible.
    parts.pSlider->setValue(77);
    parts.pButtonColor->setColor(QColor(0, 0, 255));
    return true;
}

bool sameIcon(const QIcon& icon, QStyle::StandardPixmap standard)
{
    const QIcon expected = QApplication::style()->standardIcon(standard, nullptr, nullptr);
    // QIcon has no equality operator, so both icons are rendered at 16 pixels and the images are
    // compared.
    return !icon.isNull() && icon.pixmap(16).toImage() == expected.pixmap(16).toImage();
}

} // namespace

class tst_Pelko3F : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void widgets();
    void fonts_data();
    void fonts();
    void startingValues_data();
    void startingValues();
    void controlsDrivePreview();
    void closeWritesNothing_data();
    void closeWritesNothing();
    void okThatCannotSaveSaysSo();
    void sizing();
};

void tst_Pelko3F::initTestCase()
{
    // main names the application before any window is built.
    QCoreApplication::setApplicationName("Pelko Qt");
}

void tst_Pelko3F::init()
{
    // Removed in init too, so a file left behind by a failed earlier test does not leak in.
    removeSettings();
    FakeRand::reset();
}

void tst_Pelko3F::cleanup()
{
    removeSettings();
}

void tst_Pelko3F::widgets()
{
    Pelko3F dialog(nullptr);
    const Parts parts(dialog);

    // Compared exactly, so any extra window hint fails the test.
    QCOMPARE(dialog.windowFlags(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    QVERIFY(!dialog.isModal());
    QVERIFY(dialog.windowTitle().isEmpty());

    QVERIFY(parts.pPreviewBox && parts.pSettingsBox && parts.pButtonBox && parts.pPreview);
    QCOMPARE(parts.pOuter->count(), 3);
    QCOMPARE(parts.pOuter->columnCount(), 1);
    QVERIFY(parts.pPreviewBox->title().isEmpty());
    QVERIFY(parts.pSettingsBox->title().isEmpty());
    // The plain swarm, not one of the screen windows.
    QCOMPARE(parts.pPreview->metaObject(), &QtFlies::staticMetaObject);

    // The title and four credit lines: white, centred in one column.
    QCOMPARE(parts.pLabels->count(), 5);
    QCOMPARE(parts.label(0)->text(), QString("Pelko Qt"));
    // Lengths of labels 1 to 4; the third is two lines, 52 and 28 characters joined by a newline,
    // as the indexOf check below confirms.
    const QList<int> lLengths = { 18, 14, 52 + 1 + 28, 21 };
    for (int i = 0; i < 5; ++i) {
        QLabel* pLabel = parts.label(i);
        QCOMPARE(pLabel->styleSheet(), QString("QLabel { color : white; }"));
        QCOMPARE(parts.pLabels->itemAtPosition(i, 0)->alignment(), Qt::Alignment(Qt::AlignHCenter));
        // Only label 3, the two-line one, is centred within itself, so both of its lines are
        // centred.
        QCOMPARE(pLabel->alignment(), i == 3 ? Qt::Alignment(Qt::AlignCenter)
                                             : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        if (i > 0)
            QCOMPARE(pLabel->text().size(), lLengths.at(i - 1));
    }
    QCOMPARE(parts.label(3)->text().indexOf('\n'), 52);
    // The project's, not a person's, and no working address.
    QCOMPARE(parts.label(1)->text(), QString("Pelko contributors"));
    QVERIFY(parts.label(4)->text().endsWith(".invalid"));

    // "Color:" and the button above "Flies:" and the slider.
    QCOMPARE(parts.pSettings->count(), 4);
    QCOMPARE(qobject_cast<QLabel*>(parts.pSettings->itemAtPosition(0, 0)->widget())->text(), QString("Color:"));
    QCOMPARE(qobject_cast<QLabel*>(parts.pSettings->itemAtPosition(1, 0)->widget())->text(), QString("Flies:"));
    QVERIFY(parts.pButtonColor && parts.pSlider);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(parts.pSettings->itemAt(i)->alignment(), Qt::Alignment());
    QCOMPARE(parts.pSlider->orientation(), Qt::Horizontal);
    QCOMPARE(parts.pSlider->minimum(), 1);
    QCOMPARE(parts.pSlider->maximum(), 10000);
    QCOMPARE(parts.pSlider->pageStep(), 500);
    QCOMPARE(parts.pSlider->singleStep(), 1);
    QCOMPARE(parts.pSlider->tickInterval(), 500);
    QCOMPARE(parts.pSlider->tickPosition(), QSlider::TicksBothSides);

    // The standard icons, whatever the style does with dialog buttons.
    QCOMPARE(parts.pButtonBox->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(parts.pButtonBox->orientation(), Qt::Horizontal);
    QVERIFY(sameIcon(parts.pOk->icon(), QStyle::SP_DialogOkButton));
    QVERIFY(sameIcon(parts.pCancel->icon(), QStyle::SP_DialogCancelButton));
}

void tst_Pelko3F::fonts_data()
{
    QTest::addColumn<int>("iDpi");
    QTest::addColumn<int>("iLarge");
    QTest::addColumn<int>("iMedium");
    QTest::addColumn<int>("iSmall");

    QTest::newRow("96") << 96 << 24 << 19 << 13;
    QTest::newRow("120") << 120 << 30 << 24 << 17;
    QTest::newRow("144") << 144 << 36 << 28 << 20;
}

void tst_Pelko3F::fonts()
{
    QFETCH(int, iDpi);
    QFETCH(int, iLarge);
    QFETCH(int, iMedium);
    QFETCH(int, iSmall);

    Pelko3F dialog(nullptr);
    const Parts parts(dialog);
    if (dialog.logicalDpiY() != iDpi)
        QSKIP("another logical DPI: ctest runs this row with QT_FONT_DPI set to it");

    // A default-constructed QFont supplies the application's default weight and family for
    // comparison with the smaller labels.
    const QFont defaults;
    const QFont large = parts.label(0)->font();
    QCOMPARE(large.pixelSize(), iLarge);
    QCOMPARE(large.weight(), int(QFont::Bold));
    // The family is compared as it was requested, with this exact spelling, not as the font the
    // system substitutes.
    QCOMPARE(large.family(), QString("Times new roman"));

    const QFont medium = parts.label(1)->font();
    QCOMPARE(medium.pixelSize(), iMedium);
    QCOMPARE(medium.weight(), defaults.weight());
    QCOMPARE(medium.family(), QString("Times new roman"));

    for (int i = 2; i < 5; ++i) {
        const QFont small = parts.label(i)->font();
        QCOMPARE(small.pixelSize(), iSmall);
        QCOMPARE(small.weight(), defaults.weight());
        QCOMPARE(small.family(), defaults.family());
    }
}

void tst_Pelko3F::startingValues_data()
{
    QTest::addColumn<bool>("bFile");
    QTest::addColumn<QColor>("cFile");
    QTest::addColumn<int>("iFile");
    QTest::addColumn<QColor>("cPreview");
    QTest::addColumn<int>("iPreview");
    QTest::addColumn<int>("iSlider");

    const QColor cRed(255, 0, 0);
    // Without a file the preview shows green and 1000 flies, and the slider starts at 1000 too.
    QTest::newRow("no file") << false << QColor() << 0 << QColor(Qt::green) << 1000 << 1000;
    QTest::newRow("in range") << true << cRed << 1234 << cRed << 1234 << 1234;
    // The preview keeps counts that the slider cannot show, while the slider clamps to its range
    // of 1 to 10000: 0 shows as 1, and 20000 shows as 10000.
    QTest::newRow("0 shows 1") << true << cRed << 0 << cRed << 0 << 1;
    // writeSettings with -1 leaves Fly out, which reads as 0.
    QTest::newRow("no Fly shows 1") << true << cRed << -1 << cRed << 0 << 1;
    QTest::newRow("20000 shows 10000") << true << cRed << 20000 << cRed << 20000 << 10000;
    // With no Color key the preview colour is invalid, and OK writes that invalid colour back.
    QTest::newRow("no Color") << true << QColor() << 300 << QColor() << 300 << 300;
}

// Building the dialog runs none of its slots: the preview keeps what it
// read, and OK writes the preview's values back, not the slider's.
void tst_Pelko3F::startingValues()
{
    QFETCH(bool, bFile);
    QFETCH(QColor, cFile);
    QFETCH(int, iFile);
    QFETCH(QColor, cPreview);
    QFETCH(int, iPreview);
    QFETCH(int, iSlider);

    if (bFile)
        writeSettings(cFile, iFile);
    // Counting starts here, so draws covers only the building of the dialog.
    FakeRand::reset();
    Pelko3F dialog(nullptr);
    const Parts parts(dialog);

    QCOMPARE(parts.pPreview->color(), cPreview);
    QCOMPARE(parts.pPreview->count(), iPreview);
    // Four draws per fly, once: the fly list was built by the swarm alone.
    QCOMPARE(FakeRand::draws(), 4 * iPreview);
    QCOMPARE(parts.pSlider->value(), iSlider);
    // The button's style sheet carries the name of the preview's colour, so the two start in step.
    QCOMPARE(parts.pButtonColor->styleSheet(), QString("background-color: %1").arg(cPreview.name()));
    // Building the dialog never creates the file: it exists afterwards only if the test wrote it.
    QVERIFY(!QFile::exists(settingsFile()) || bFile);

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(parts.pOk, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // Both keys, even when nothing changed.
    QSettings settings(settingsFile(), QSettings::IniFormat);
    // The colour as it was, even an invalid one.
    QVERIFY(settings.contains("Color"));
    QCOMPARE(settings.value("Color").value<QColor>(), cPreview);
    QCOMPARE(settings.value("Fly").toInt(), iPreview);
}

void tst_Pelko3F::controlsDrivePreview()
{
    writeSettings(QColor(255, 0, 0), 20000);
    Pelko3F dialog(nullptr);
    const Parts parts(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // 9999 fits the slider, so the preview follows it at once, replacing the 20000 from the file;
    // the colour likewise replaces the red.
    parts.pSlider->setValue(9999);
    QCOMPARE(parts.pPreview->count(), 9999);
    parts.pButtonColor->setColor(QColor(0, 0, 255));
    QCOMPARE(parts.pPreview->color(), QColor(0, 0, 255));
    // Nothing is stored while the dialog is open.
    QSettings before(settingsFile(), QSettings::IniFormat);
    QCOMPARE(before.value("Fly").toInt(), 20000);

    QTest::mouseClick(parts.pOk, Qt::LeftButton);
    // A fresh QSettings reads the file after OK, so the values compared are the ones on disk.
    QSettings after(settingsFile(), QSettings::IniFormat);
    QCOMPARE(QColor(after.value("Color").toString()), QColor(0, 0, 255));
    QCOMPARE(after.value("Fly").toInt(), 9999);
}

void tst_Pelko3F::closeWritesNothing_data()
{
    QTest::addColumn<bool>("bFile");
    QTest::addColumn<bool>("bEscape");

    QTest::newRow("cancel, no file") << false << false;
    QTest::newRow("cancel, file") << true << false;
    QTest::newRow("esc, no file") << false << true;
    QTest::newRow("esc, file") << true << true;
}

void tst_Pelko3F::closeWritesNothing()
{
    QFETCH(bool, bFile);
    QFETCH(bool, bEscape);

    if (bFile)
        writeSettings(QColor(255, 0, 0), 1234);
    // Taken before the dialog exists, so any write during construction, trying or closing shows up
    // as a difference.
    const QByteArray before = fileContents();
    Pelko3F dialog(nullptr);
    const Parts parts(dialog);
    QVERIFY(showAndTryBlue77(dialog, parts));

    // Escape and Cancel must both reject the dialog and leave the file byte for byte as it was.
    if (bEscape)
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        QTest::mouseClick(parts.pCancel, Qt::LeftButton);

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(fileContents(), before);
}

// A folder in the file's place cannot be written, even by root: OK warns,
// with the file's path, and the dialog stays open with the user's choices.
void tst_Pelko3F::okThatCannotSaveSaysSo()
{
    // mkdir fails if a file or folder is already there; init removed both.
    QVERIFY(QDir().mkdir(settingsFile()));
    Pelko3F dialog(nullptr);
    const Parts parts(dialog);
    QVERIFY(showAndTryBlue77(dialog, parts));

    // Answered from inside the box's own event loop.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* pBoxParent = nullptr;
    QString sText;
    // The timer fires inside the message box's modal loop, which the OK click below starts, so it
    // can read the box and close it; without it the click would block.
    QTimer::singleShot(0, [&] {
        QMessageBox* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // No modal box means OK showed none, and the comparisons below then fail on the unset
        // values.
        if (!pBox)
            return;
        icon = pBox->icon();
        pBoxParent = pBox->parentWidget();
        sText = pBox->text();
        pBox->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(parts.pOk, Qt::LeftButton);

    QCOMPARE(icon, QMessageBox::Warning);
    QCOMPARE(pBoxParent, &dialog);
    QVERIFY2(sText.contains(QDir::toNativeSeparators(settingsFile())), qPrintable(sText));
    QVERIFY(dialog.isVisible());
    QCOMPARE(parts.pPreview->count(), 77);
    QCOMPARE(parts.pPreview->color(), QColor(0, 0, 255));
    // The folder is still empty: nothing was written inside it in place of the file.
    QVERIFY(QDir(settingsFile()).isEmpty());

    // Once the folder is fixed, OK again saves and closes.
    QVERIFY(QDir().rmdir(settingsFile()));
    // Same dialog and same choices: the second OK saves the 77 blue flies kept from the first try.
    QTest::mouseClick(parts.pOk, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QSettings settings(settingsFile(), QSettings::IniFormat);
    QCOMPARE(settings.value("Color").value<QColor>(), QColor(0, 0, 255));
    QCOMPARE(settings.value("Fly").toInt(), 77);
}

void tst_Pelko3F::sizing()
{
    Pelko3F dialog(nullptr);
    // The constructed dialog has a fixed size: its minimum, maximum and current sizes are equal.
    const QSize fixed = dialog.size();
    QCOMPARE(dialog.minimumSize(), fixed);
    QCOMPARE(dialog.maximumSize(), fixed);

    // Let Qt size it freely again to see its natural size.
    dialog.setMinimumSize(0, 0);
    dialog.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    dialog.adjustSize();
    const QSize natural = dialog.size();
    // The fixed width is the natural width times 12 / 10 in integer arithmetic, so a natural width
    // of 305 gives 366.
    QCOMPARE(fixed.width(), natural.width() * 12 / 10);
    QCOMPARE(fixed.height(), natural.height());
    // Guards against a natural width under 5, where times 12 / 10 in integers would not make the
    // dialog any wider.
    QVERIFY(fixed.width() > natural.width());
}

QTEST_MAIN(tst_Pelko3F)

#include "tst_pelko3f.moc"
