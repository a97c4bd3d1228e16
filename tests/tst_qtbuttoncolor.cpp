/*
 * Tests a colour button widget with Qt Test. construction checks the colour emitted inside the
 * constructor, the empty text, the pointing cursor, the style sheet and the colour read back.
 * click drives the modal colour dialog that a click opens. The constructor emits before any
 * connection can exist, so construction turns on Qt's private signal-spy hook around the
 * constructor and collects the colour in lHooked. click blocks in the dialog's event loop, so
 * answerColorDialog is armed first; its timer fires inside that loop, records what the dialog
 * showed, then accepts or rejects it.
 */
#include "QtButtonColor.h"

#include <QApplication>
#include <QColorDialog>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <QtCore/private/qobject_p.h>

#include <functional>
#include <memory>

namespace {

// The colours a button announced while Qt's signal-spy hook was on. It is
// the only way to see an emission made before anything could connect.
QList<QColor> lHooked;

// Signal indices count only signals, base classes first. So the number of signals QPushButton and
// its bases declare is the index of the first signal the button class declares, and hookSignal
// relies on that being colorChanged.
int colorChangedIndex()
{
    // Signal indices count the signals of the base classes first.
    const QMetaObject& base = QPushButton::staticMetaObject;
    int iSignals = 0;
    for (int i = 0; i < base.methodCount(); ++i)
        if (base.method(i).methodType() == QMetaMethod::Signal)
            ++iSignals;
    return iSignals;
}

// Qt calls this at the start of every emission while the hook is registered. The cast and the
// index keep only the button's colorChanged, and argv[1] is read because argv[0] is the slot for a
// return value.
void hookSignal(QObject* pCaller, int iSignal, void** argv)
{
    if (qobject_cast<QtButtonColor*>(pCaller) && iSignal == colorChangedIndex())
        lHooked.append(*static_cast<const QColor*>(argv[1]));
}

// Waits for the modal colour dialog that a click opens, then answers it.
void answerColorDialog(const std::function<void(QColorDialog*)>& fAnswer, int iTries = 500)
{
    // Retries every 10 ms, at most iTries more times (about five seconds by default), since the
    // dialog may not yet be the active modal widget when the timer first fires. If it never
    // appears, fAnswer is never called and the checks on what the dialog showed fail.
    QTimer::singleShot(10, [fAnswer, iTries]() {
        QColorDialog* pDialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (pDialog)
            fAnswer(pDialog);
        else if (iTries > 0)
            answerColorDialog(fAnswer, iTries - 1);
    });
}

} // namespace

class tst_QtButtonColor : public QObject
{
    Q_OBJECT

private slots:
    void construction_data();
    void construction();
    void click_data();
    void click();
};

// sStyle is the exact style sheet expected right after construction, and cShown is the colour read
// back once polished; the rows show that an invalid colour becomes black and alpha is dropped in
// both.
void tst_QtButtonColor::construction_data()
{
    QTest::addColumn<QColor>("cInitial");
    QTest::addColumn<QString>("sStyle");
    QTest::addColumn<QColor>("cShown");

    QTest::newRow("green") << QColor(Qt::green) << "background-color: #00ff00" << QColor(0, 255, 0);
    QTest::newRow("invalid shows black") << QColor() << "background-color: #000000" << QColor(0, 0, 0);
    QTest::newRow("translucent shows opaque")
        << QColor(255, 0, 0, 128) << "background-color: #ff0000" << QColor(255, 0, 0);
}

void tst_QtButtonColor::construction()
{
    QFETCH(QColor, cInitial);
    QFETCH(QString, sStyle);
    QFETCH(QColor, cShown);

    lHooked.clear();
    // Only the signal-begin hook is set, and it is removed right after the constructor, so lHooked
    // holds that constructor's emissions only.
    QSignalSpyCallbackSet callbacks = { hookSignal, nullptr, nullptr, nullptr };
    qt_register_signal_spy_callbacks(&callbacks);
    // The stack parent owns the button and deletes it when the test returns.
    QWidget parent;
    QtButtonColor* pButton = new QtButtonColor(cInitial, &parent);
    qt_register_signal_spy_callbacks(nullptr);

    // One emission inside the constructor, with the colour as given.
    QCOMPARE(lHooked.size(), 1);
    QCOMPARE(lHooked.first(), cInitial);

    QVERIFY(pButton->text().isEmpty());
    QCOMPARE(pButton->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(pButton->styleSheet(), sStyle);
    // Polished first, so color() is compared after the style sheet has been applied.
    pButton->ensurePolished();
    QCOMPARE(pButton->color(), cShown);

    // A receiver connected now sees only later colours, every one of them.
    QSignalSpy spy(pButton, SIGNAL(colorChanged(const QColor&)));
    // Lets any queued emission from construction arrive before the count is checked.
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 0);
    // The same colour twice must still emit twice, so no equality check may suppress the signal.
    pButton->setColor(cInitial);
    pButton->setColor(cInitial);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).value<QColor>(), cInitial);
}

void tst_QtButtonColor::click_data()
{
    QTest::addColumn<bool>("bParent");
    QTest::addColumn<QColor>("cInitial");
    QTest::addColumn<QColor>("cOpenedOn");
    // Invalid: the user cancels.
    QTest::addColumn<QColor>("cChoice");

    const QColor cBlue(0, 0, 255);
    QTest::newRow("accept another") << true << QColor(Qt::green) << QColor(0, 255, 0) << cBlue;
    QTest::newRow("accept unchanged") << true << QColor(Qt::green) << QColor(0, 255, 0) << QColor(0, 255, 0);
    QTest::newRow("cancel") << true << QColor(Qt::green) << QColor(0, 255, 0) << QColor();
    QTest::newRow("invalid opens on black") << true << QColor() << QColor(0, 0, 0) << QColor(0, 0, 0);
    QTest::newRow("translucent opens opaque") << true << QColor(255, 0, 0, 128) << QColor(255, 0, 0) << QColor();
    QTest::newRow("no parent") << false << QColor(Qt::green) << QColor(0, 255, 0) << cBlue;
}

void tst_QtButtonColor::click()
{
    QFETCH(bool, bParent);
    QFETCH(QColor, cInitial);
    QFETCH(QColor, cOpenedOn);
    QFETCH(QColor, cChoice);

    // Null for the no-parent row, where the dialog's parent must then be null as well.
    std::unique_ptr<QWidget> parent(bParent ? new QWidget : nullptr);
    // Without a parent the button is its own window, deleted by the test.
    std::unique_ptr<QtButtonColor> ownButton;
    QtButtonColor* pButton = new QtButtonColor(cInitial, parent.get());
    if (!bParent)
        ownButton.reset(pButton);
    QWidget* pWindow = pButton->window();
    pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(pWindow));
    const QString sStyleBefore = pButton->styleSheet();
    QSignalSpy spy(pButton, SIGNAL(colorChanged(const QColor&)));

    // Start values the dialog would overwrite: if no dialog is answered, pSeenParent stays the
    // button and options stays NoButtons, so the comparisons below fail.
    QColor cSeen;
    QWidget* pSeenParent = pButton;
    QColorDialog::ColorDialogOptions options = QColorDialog::NoButtons;
    // Armed before click, because the button opens the dialog modally and click returns only after
    // the lambda has accepted or rejected it.
    answerColorDialog([&](QColorDialog* pDialog) {
        cSeen = pDialog->currentColor();
        pSeenParent = pDialog->parentWidget();
        options = pDialog->options();
        if (cChoice.isValid()) {
            pDialog->setCurrentColor(cChoice);
            pDialog->accept();
        } else {
            pDialog->reject();
        }
    });
    pButton->click();

    QCOMPARE(cSeen, cOpenedOn);
    QCOMPARE(pSeenParent, parent.get());
    // The dialog opens with default options, which leave out the alpha channel.
    QCOMPARE(options, QColorDialog::ColorDialogOptions());
    // Accepting emits exactly once, even when the choice equals the current colour, and the style
    // sheet is rebuilt from QColor::name().
    if (cChoice.isValid()) {
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<QColor>(), cChoice);
        QCOMPARE(pButton->styleSheet(), QString("background-color: %1").arg(cChoice.name()));
    } else {
        QCOMPARE(spy.count(), 0);
        QCOMPARE(pButton->styleSheet(), sStyleBefore);
    }
}

QTEST_MAIN(tst_QtButtonColor)

#include "tst_qtbuttoncolor.moc"
