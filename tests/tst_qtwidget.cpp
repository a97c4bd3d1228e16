/*
 * Tests the QtWidget base through Canvas, a subclass that draws nothing, counts its animate steps
 * and exposes the frame buffer pointer pImage. The tests expect the frame to follow the widget's
 * size as an ARGB32 image and to stay the same QImage object across resizes. It goes null at a
 * zero dimension and is painted to the widget unscaled at its origin. Other tests check window
 * flags, mouse tracking, a minimum size hint built from dots per inch, and animate steps that run
 * while the widget stays hidden.
 */
#include "QtWidget.h"

#include <QCoreApplication>
#include <QImage>
#include <QResizeEvent>
#include <QTest>

namespace {

// Counts its steps and draws nothing.
class Canvas : public QtWidget
{
public:
    explicit Canvas(QWidget* parent = nullptr) : QtWidget(parent) {}
    // Returning the pointer, not a copy, lets tests see whether a resize reuses the same QImage
    // object.
    QImage* frame() const { return pImage; }
    int iSteps = 0;

    // A hidden widget gets no resize event from resize() until it is shown, so the event is sent
    // at once to make the widget's resize handling run before the checks.
    void resizeTo(const QSize& size)
    {
        const QSize old = this->size();
        resize(size);
        QResizeEvent event(size, old);
        QCoreApplication::sendEvent(this, &event);
    }

protected:
    void animate() override { ++iSteps; }
};

// On a screen with more dots per inch along x than along y.
class SkewedCanvas : public Canvas
{
protected:
    int metric(PaintDeviceMetric metric) const override
    {
        if (metric == PdmDpiX)
            return 120;
        if (metric == PdmDpiY)
            return 96;
        return Canvas::metric(metric);
    }
};

} // namespace

class TestQtWidget : public QObject
{
    Q_OBJECT

private slots:
    void startSize();
    void resize_data();
    void resize();
    void resizeToSameSizeKeepsPixels();
    void emptyAndBackAgain();
    void minimumSizeHint();
    void windowFlagsAndTracking();
    void ticksWhileHidden();
    void paintsFrameAtOrigin();
};

void TestQtWidget::startSize()
{
    Canvas window;
    // The frame takes Qt's default widget size: 640 by 480 for a window, 100 by 30 for a child.
    QCOMPARE(window.frame()->size(), QSize(640, 480));
    QCOMPARE(window.frame()->format(), QImage::Format_ARGB32);
    QWidget parent;
    Canvas child(&parent);
    QCOMPARE(child.frame()->size(), QSize(100, 30));
}

void TestQtWidget::resize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("larger") << QSize(1920, 1080);
    QTest::newRow("smaller") << QSize(152, 112);
    QTest::newRow("one pixel") << QSize(1, 1);
    QTest::newRow("narrow and tall") << QSize(3, 900);
}

void TestQtWidget::resize()
{
    QFETCH(QSize, size);
    Canvas canvas;
    QImage* const pBefore = canvas.frame();
    canvas.resizeTo(size);
    QCOMPARE(canvas.frame(), pBefore);
    QCOMPARE(canvas.frame()->size(), size);
    QCOMPARE(canvas.frame()->format(), QImage::Format_ARGB32);
}

void TestQtWidget::resizeToSameSizeKeepsPixels()
{
    Canvas canvas;
    canvas.resizeTo(QSize(50, 40));
    canvas.frame()->fill(Qt::black);
    canvas.frame()->setPixel(7, 9, 0xff00ff00);
    // A deep copy, so later writes to the frame cannot change the expected image.
    const QImage before = canvas.frame()->copy();
    canvas.resizeTo(QSize(50, 40));
    QCOMPARE(*canvas.frame(), before);

    // Nearest-pixel stretching: the pixel becomes a 2 x 2 block.
    canvas.resizeTo(QSize(100, 80));
    // Doubling both sides maps source pixel (7, 9) onto (14..15, 18..19); (16, 18) comes from
    // source (8, 9), which is black.
    QCOMPARE(canvas.frame()->pixel(14, 18), 0xff00ff00u);
    QCOMPARE(canvas.frame()->pixel(15, 19), 0xff00ff00u);
    QCOMPARE(canvas.frame()->pixel(16, 18), 0xff000000u);
}

void TestQtWidget::emptyAndBackAgain()
{
    Canvas canvas;
    QImage* const pBefore = canvas.frame();
    canvas.resizeTo(QSize(0, 30));
    // A zero in either dimension leaves a null frame; the grab then runs a paint with it, which
    // must return for the test to go on.
    QVERIFY(canvas.frame()->isNull());
    canvas.grab();  // paints with no frame buffer to draw
    canvas.resizeTo(QSize(20, 0));
    QVERIFY(canvas.frame()->isNull());
    canvas.resizeTo(QSize(64, 48));
    // After the empty sizes the frame is still the object from construction.
    QCOMPARE(canvas.frame(), pBefore);
    QCOMPARE(canvas.frame()->size(), QSize(64, 48));
    QCOMPARE(canvas.frame()->format(), QImage::Format_ARGB32);
}

void TestQtWidget::minimumSizeHint()
{
    // Two logical inches each way, each axis by its own dots per inch.
    SkewedCanvas canvas;
    // Two inches at 120 and 96 dots per inch give 240 by 192.
    QCOMPARE(canvas.minimumSizeHint(), QSize(240, 192));
    canvas.resizeTo(QSize(40, 30));  // bounds layouts, not the widget
    QCOMPARE(canvas.size(), QSize(40, 30));
}

void TestQtWidget::windowFlagsAndTracking()
{
    Canvas window;
    QVERIFY(window.isWindow());
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(window.hasMouseTracking());
    QWidget parent;
    Canvas child(&parent);
    QVERIFY(!child.isWindow());
    QVERIFY(child.hasMouseTracking());
}

void TestQtWidget::ticksWhileHidden()
{
    Canvas canvas;
    QCOMPARE(canvas.iSteps, 0);  // no step during construction
    // QTRY_VERIFY spins the event loop until the condition holds or its timeout passes, so the
    // steps must come from a timer that runs without the widget being shown.
    QTRY_VERIFY(canvas.iSteps >= 3);
    QVERIFY(!canvas.isVisible());
}

void TestQtWidget::paintsFrameAtOrigin()
{
    Canvas canvas;
    canvas.resizeTo(QSize(30, 20));
    canvas.frame()->fill(0xff000000);
    canvas.frame()->setPixel(0, 0, 0xffff0000);
    canvas.frame()->setPixel(29, 19, 0xff0000ff);
    // Converting the grabbed pixmap back to ARGB32 makes its pixels compare directly with the
    // values written into the frame.
    const QImage shown = canvas.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown.size(), QSize(30, 20));
    QCOMPARE(shown.pixel(0, 0), 0xffff0000u);
    QCOMPARE(shown.pixel(29, 19), 0xff0000ffu);
    QCOMPARE(shown.pixel(15, 10), 0xff000000u);
}

QTEST_MAIN(TestQtWidget)
#include "tst_qtwidget.moc"
