/*
 * Tests QtFlies, which animates a swarm of flies into a frame buffer and emits drawEvent each
 * tick, and QtFly, which eases one point between targets. Both run against the fake random source
 * of rand_fake.h, whose fed values, pending and draw counts and seeds the tests read back. Swarm
 * exposes animate and pImage and sends the resize event Qt would send on layout. The traced facts
 * are the eased positions, the order and number of random draws per placement and retarget, the
 * spread around a centre, clipping and limits. The rest checks the Pelko.ini file beside the
 * executable: defaults, hand-written content, save and reload, and a save that cannot write.
 */
#include "QtFlies.h"

#include "rand_fake.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QResizeEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTime>

// Declared here and registered in initTestCase so QSignalSpy can store the QImage* that drawEvent
// carries.
Q_DECLARE_METATYPE(QImage*)

namespace {

// The swarm with its step and frame buffer in reach.
class Swarm : public QtFlies
{
public:
    Swarm() : QtFlies(nullptr) {}
    using QtFlies::animate;
    QImage* frame() const { return pImage; }

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            animate();
    }

    // What Qt sends when the widget is laid out or shown.
    void resizeTo(const QSize& size)
    {
        const QSize old = this->size();
        resize(size);
        // resize on a hidden widget only marks a resize as pending, so the event is sent at once
        // to let the swarm rebuild its frame buffer before the next tick.
        QResizeEvent event(size, old);
        QCoreApplication::sendEvent(this, &event);
    }
};

// Every pixel that is not opaque black.
QList<QPoint> plotted(const QImage& image)
{
    QList<QPoint> points;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != 0xff000000)
                points << QPoint(x, y);
    return points;
}

QString settingsFile()
{
    return QCoreApplication::applicationDirPath() + "/Pelko.ini";
}

// The file, or the folder that some tests put in its place.
void removeSettings()
{
    // Both are tried, since either a file or a folder may be there; the call that does not apply
    // simply fails.
    QFile::remove(settingsFile());
    QDir().rmdir(settingsFile());
}

void writeFile(const QByteArray& content)
{
    QFile file(settingsFile());
    // Truncate makes the file exactly the given content, which readsFile compares sizes against.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

} // namespace

class TestQtFlies : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<QImage*>(); }
    void init();
    void cleanup();

    void plotting_data();
    void plotting();
    void arrivalStartsNextFlight();
    void bounds_data();
    void bounds();
    void placingOrder();
    void retargetingOrder();
    void spread_data();
    void spread();
    void drawsPerFlight_data();
    void drawsPerFlight();
    void emptyFrameBuffer();
    void hugeFrameBuffer();
    void emptySwarm();
    void setFliesKeepsStep();
    void flyCountBounds_data();
    void flyCountBounds();
    void resizeMidFlight();
    void setColor();
    void seededPerSwarm();

    void defaults_data();
    void defaults();
    void readsFile_data();
    void readsFile();
    void saveRoundTrip_data();
    void saveRoundTrip();
    void saveFailsLeavingFileAlone();
};

// Every test starts with no settings file and a fresh fake, so construction reads defaults and
// draw counts start at zero.
void TestQtFlies::init()
{
    removeSettings();
    FakeRand::reset();
}

void TestQtFlies::cleanup()
{
    removeSettings();
}

void TestQtFlies::plotting_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("start") << 0 << QPoint(10, 10);
    QTest::newRow("step 5") << 5 << QPoint(14, 12);
    QTest::newRow("step 12") << 12 << QPoint(33, 21);
    QTest::newRow("last step") << 24 << QPoint(102, 56);
}

void TestQtFlies::plotting()
{
    QFETCH(int, step);
    QFETCH(QPoint, expected);
    QImage image(640, 480, QImage::Format_ARGB32);
    image.fill(Qt::black);
    // Start (10, 10), target (110, 60). Positions follow start + delta·step²/625: step 5 gives
    // 100·25/625 = 4 and 50·25/625 = 2, so (14, 12), and step 24 gives 92.16 and 46.08, truncated
    // to (102, 56).
    FakeRand::feed({10, 10, 60, 110});
    QtFly fly(&image);
    fly.draw(QColor(Qt::green), step, 25);
    QCOMPARE(plotted(image), QList<QPoint>() << expected);
    QCOMPARE(image.pixel(expected), QColor(Qt::green).rgb());
}

void TestQtFlies::arrivalStartsNextFlight()
{
    QImage image(640, 480, QImage::Format_ARGB32);
    FakeRand::feed({10, 10, 60, 110});
    QtFly fly(&image);
    // arrive makes the old target the new start, so step 0 plots (110, 60).
    fly.arrive();
    image.fill(Qt::black);
    fly.draw(QColor(Qt::green), 0, 25);
    QCOMPARE(plotted(image), QList<QPoint>() << QPoint(110, 60));

    // Positions truncate toward zero, also flying backwards.
    fly.setTarget(100, 60);
    // Back toward x = 100: -10·144/625 = -2.3 gives 108 and -10·576/625 = -9.2 gives 101.
    for (const auto& [step, x] : {std::pair{12, 108}, {24, 101}}) {
        image.fill(Qt::black);
        fly.draw(QColor(Qt::green), step, 25);
        QCOMPARE(plotted(image), QList<QPoint>() << QPoint(x, 60));
    }
    // -1·576/625 = -0.92 truncates to 0, so the fly stays on 110 where flooring would give 109.
    fly.setTarget(109, 60);
    image.fill(Qt::black);
    fly.draw(QColor(Qt::green), 24, 25);
    QCOMPARE(plotted(image), QList<QPoint>() << QPoint(110, 60));
}

void TestQtFlies::bounds_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<bool>("shown");
    QTest::newRow("last row") << QPoint(5, 479) << true;
    QTest::newRow("below") << QPoint(5, 480) << false;
    QTest::newRow("above") << QPoint(5, -1) << false;
    QTest::newRow("last column") << QPoint(639, 5) << true;
    QTest::newRow("left of it") << QPoint(-1, 5) << false;
    QTest::newRow("right of it") << QPoint(640, 5) << false;
}

void TestQtFlies::bounds()
{
    QFETCH(QPoint, position);
    QFETCH(bool, shown);
    QImage image(640, 480, QImage::Format_ARGB32);
    image.fill(Qt::black);
    // Wherever the constructor places the fly, setTarget then arrive puts it on position for step
    // 0; points outside the 640×480 image must plot nothing.
    QtFly fly(&image);
    fly.setTarget(position.x(), position.y());
    fly.arrive();
    fly.draw(QColor(Qt::red), 0, 25);
    QCOMPARE(plotted(image), shown ? QList<QPoint>() << position : QList<QPoint>());
}

void TestQtFlies::placingOrder()
{
    QImage image(640, 480, QImage::Format_ARGB32);
    // The expected points fit each value taken modulo the frame size: start x 1000 % 640 = 360 and
    // y 2000 % 480 = 80, then the target's y 3000 % 480 = 120 before its x 4000 % 640 = 160.
    // Pending 0 shows the constructor drew all four.
    FakeRand::feed({1000, 2000, 3000, 4000});
    QtFly fly(&image);
    QCOMPARE(FakeRand::pending(), 0);
    image.fill(Qt::black);
    fly.draw(QColor(Qt::green), 0, 25);
    QCOMPARE(plotted(image), QList<QPoint>() << QPoint(360, 80));
    image.fill(Qt::black);
    // Step 25 of 25 is the full delta, 625/625, so the target itself is plotted.
    fly.draw(QColor(Qt::green), 25, 25);
    QCOMPARE(plotted(image), QList<QPoint>() << QPoint(160, 120));
}

void TestQtFlies::retargetingOrder()
{
    Swarm swarm;
    // The frame buffer a new swarm has before any resize.
    QCOMPARE(swarm.frame()->size(), QSize(640, 480));
    swarm.setFlies(1);
    swarm.ticks(24);
    // Exactly the draws of one retarget with one fly, 2 + 8 as drawsPerFlight counts, all taken on
    // the 25th tick.
    FakeRand::feed({1000, 2000, 100, 30, 50, 60, 9, 55, 40, 112});
    swarm.ticks(1);
    QCOMPARE(FakeRand::pending(), 0);
    // One more flight, and the fly stands on that target.
    swarm.ticks(26);
    QCOMPARE(plotted(*swarm.frame()), QList<QPoint>() << QPoint(351, 73));
}

void TestQtFlies::spread_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("spread");
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 150;
    QTest::newRow("800x600") << QSize(800, 600) << 70;
    QTest::newRow("152x112") << QSize(152, 112) << 13;
}

void TestQtFlies::spread()
{
    QFETCH(QSize, size);
    QFETCH(int, spread);
    Swarm swarm;
    swarm.setFlies(1);
    // setFlies comes first so that the resize replaces the fly's points, and the fed retarget uses
    // the new size's spread.
    swarm.resizeTo(size);
    swarm.ticks(24);
    // Centre (40, 30). The y offset reaches spread - 1; on x a bound of
    // exactly the spread leaves no offset.
    const int a = spread;
    FakeRand::feed({40, 30, 0, 0, a - 1, a - 1, 0, 0, a, a});
    // The same 27 ticks as retargetingOrder's 1 + 26, ending on the fed target.
    swarm.ticks(27);
    QCOMPARE(plotted(*swarm.frame()), QList<QPoint>() << QPoint(40, 30 + a - 1));
}

void TestQtFlies::drawsPerFlight_data()
{
    QTest::addColumn<int>("flies");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("three") << 3;
}

void TestQtFlies::drawsPerFlight()
{
    QFETCH(int, flies);
    Swarm swarm;
    swarm.setFlies(flies);
    // Reset after setFlies so only tick draws count: none in the first 24 ticks, then 2 for the
    // swarm plus 8 per fly on the 25th, e.g. 26 for three flies and 2 even with none.
    FakeRand::reset();
    swarm.ticks(24);
    QCOMPARE(FakeRand::draws(), 0);
    swarm.ticks(1);
    QCOMPARE(FakeRand::draws(), 2 + 8 * flies);
}

void TestQtFlies::emptyFrameBuffer()
{
    Swarm swarm;
    swarm.setFlies(5);
    // A zero width leaves a null frame buffer; the 50 ticks after it must run and retarget without
    // drawing into it.
    swarm.resizeTo(QSize(0, 30));
    QVERIFY(swarm.frame()->isNull());
    swarm.ticks(50);
    swarm.setFlies(3);
    // A spread of 0 sends every fly to the centre itself.
    swarm.resizeTo(QSize(9, 9));
    swarm.ticks(24);
    // Only the centre is fed; with no spread the flies' own draws cannot move them, so all three
    // share one pixel.
    FakeRand::feed({4, 6});
    swarm.ticks(27);
    QCOMPARE(plotted(*swarm.frame()), QList<QPoint>() << QPoint(4, 6));
}

void TestQtFlies::hugeFrameBuffer()
{
    // Far corner to far corner of a frame buffer wider than the easing's
    // product fits in 32 bits.
    QImage image(4000000, 1, QImage::Format_ARGB32);
    QVERIFY(!image.isNull());
    image.fill(Qt::black);
    QtFly fly(&image);
    fly.setTarget(0, 0);
    fly.arrive();
    fly.setTarget(3999999, 0);
    // 3999999·576 is about 2.3·10^9, past the signed 32-bit limit; divided by 625 it truncates to
    // 3686399.
    fly.draw(QColor(Qt::green), 24, 25);
    QCOMPARE(image.pixel(3686399, 0), QColor(Qt::green).rgb());
}

void TestQtFlies::emptySwarm()
{
    Swarm swarm;
    swarm.setFlies(0);
    QCOMPARE(swarm.count(), 0);
    // drawEvent is emitted once per tick with the swarm's own frame buffer, even with no flies.
    QSignalSpy spy(&swarm, SIGNAL(drawEvent(QImage*)));
    swarm.ticks(3);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(0).at(0).value<QImage*>(), swarm.frame());
    QVERIFY(plotted(*swarm.frame()).isEmpty());
}

void TestQtFlies::setFliesKeepsStep()
{
    Swarm swarm;
    swarm.setFlies(4);
    swarm.ticks(10);
    FakeRand::reset();
    // Setting the same count again places every fly anew, 4 draws each, but keeps the step, so the
    // retarget still comes 15 ticks later: 16 + 2 + 8·4 = 50.
    swarm.setFlies(4);
    QCOMPARE(swarm.count(), 4);
    QCOMPARE(FakeRand::draws(), 16);
    swarm.ticks(14);
    QCOMPARE(FakeRand::draws(), 16);
    swarm.ticks(1);
    QCOMPARE(FakeRand::draws(), 16 + 2 + 32);
}

void TestQtFlies::flyCountBounds_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("count");
    QTest::newRow("negative") << -5 << 0;
    QTest::newRow("20000") << 20000 << 20000;
    // Negative counts become 0, and anything above iMaxFlies is cut to it.
    QTest::newRow("largest int") << 2147483647 << QtFlies::iMaxFlies;
}

void TestQtFlies::flyCountBounds()
{
    QFETCH(int, asked);
    QFETCH(int, count);
    Swarm swarm;
    swarm.setFlies(asked);
    QCOMPARE(swarm.count(), count);
    // 25 ticks include a full retarget, so even the largest swarm is animated through one.
    swarm.ticks(25);
}

void TestQtFlies::resizeMidFlight()
{
    Swarm swarm;
    swarm.setFlies(1);
    swarm.ticks(10);
    FakeRand::reset();
    // The resize places the fly anew with 4 draws, start (0, 0) and target (100, 100).
    FakeRand::feed({0, 0, 100, 100});
    swarm.resizeTo(QSize(300, 200));
    QCOMPARE(FakeRand::draws(), 4);
    QCOMPARE(swarm.frame()->size(), QSize(300, 200));
    // The flight runs on at step 10 between the new points.
    swarm.ticks(1);
    // Step 10 on the new points: 100·100/625 = 16 on both axes.
    QCOMPARE(plotted(*swarm.frame()), QList<QPoint>() << QPoint(16, 16));
    swarm.ticks(13);
    QCOMPARE(FakeRand::draws(), 4);
    swarm.ticks(1);
    // The retarget still falls on the 25th tick overall: 2 + 8 for one fly.
    QCOMPARE(FakeRand::draws(), 4 + 10);
}

void TestQtFlies::setColor()
{
    Swarm swarm;
    swarm.setFlies(1);
    // A translucent colour is plotted opaque: no dim, blended flies.
    const QColor cTranslucentRed(255, 0, 0, 0x80);
    // color() keeps the alpha, and setting it does not write the settings file.
    swarm.setColor(cTranslucentRed);
    QCOMPARE(swarm.color(), cTranslucentRed);
    swarm.ticks(1);
    const QList<QPoint> points = plotted(*swarm.frame());
    QCOMPARE(points.size(), 1);
    QCOMPARE(swarm.frame()->pixel(points.first()), 0xffff0000);
    QVERIFY(!QFile::exists(settingsFile()));
}

void TestQtFlies::seededPerSwarm()
{
    // Each swarm seeds the random source once, with the milliseconds since midnight at its
    // construction.
    const int before = QTime::currentTime().msecsSinceStartOfDay();
    Swarm first;
    Swarm second;
    const int after = QTime::currentTime().msecsSinceStartOfDay();
    QCOMPARE(FakeRand::seeds(), 2);
    QVERIFY(int(FakeRand::lastSeed()) >= before && int(FakeRand::lastSeed()) <= after);
}

void TestQtFlies::defaults_data()
{
    QTest::addColumn<bool>("bFolder");
    QTest::newRow("no file") << false;
    // Cannot be read, even by root, so it is taken for no file.
    QTest::newRow("a folder in its place") << true;
}

void TestQtFlies::defaults()
{
    QFETCH(bool, bFolder);
    if (bFolder)
        QVERIFY(QDir().mkdir(settingsFile()));
    // With nothing readable, the swarm falls back to 1000 green flies, and reading neither creates
    // the file nor writes into the folder.
    Swarm swarm;
    QCOMPARE(swarm.count(), 1000);
    QCOMPARE(swarm.color(), QColor(Qt::green));
    QCOMPARE(QFileInfo::exists(settingsFile()), bFolder);
    QVERIFY(QDir(settingsFile()).isEmpty());
}

void TestQtFlies::readsFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("count");
    // Keys count with or without the [General] group. A colour is read by name or hex, and
    // #AARRGGBB puts alpha first. A missing or unknown colour gives an invalid QColor, and a
    // missing, non-numeric or negative count gives 0 rather than the defaults, which apply only
    // without a file.
    QTest::newRow("hex by hand") << QByteArray("[General]\nColor=#ff0000\nFly=20\n") << QColor(Qt::red) << 20;
    QTest::newRow("name by hand") << QByteArray("Color=red\nFly=7\n") << QColor(Qt::red) << 7;
    QTest::newRow("alpha first") << QByteArray("Color=#80123456\nFly=1\n") << QColor(0x12, 0x34, 0x56, 0x80) << 1;
    QTest::newRow("no colour") << QByteArray("Fly=30\n") << QColor() << 30;
    QTest::newRow("no colour name") << QByteArray("Color=mauvish\nFly=3\n") << QColor() << 3;
    QTest::newRow("no count") << QByteArray("Color=#0000ff\n") << QColor(Qt::blue) << 0;
    QTest::newRow("letters for count") << QByteArray("Color=#0000ff\nFly=many\n") << QColor(Qt::blue) << 0;
    QTest::newRow("negative count") << QByteArray("Fly=-5\n") << QColor() << 0;
    QTest::newRow("huge count") << QByteArray("Fly=2147483647\n") << QColor() << QtFlies::iMaxFlies;
    QTest::newRow("not ini") << QByteArray("\x01\x02garbage") << QColor() << 0;
}

void TestQtFlies::readsFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QColor, color);
    QFETCH(int, count);
    writeFile(content);
    Swarm swarm;
    QCOMPARE(swarm.color(), color);
    QCOMPARE(swarm.count(), count);
    // The size check shows that reading leaves the file untouched.
    QCOMPARE(QFile(settingsFile()).size(), qint64(content.size()));
}

void TestQtFlies::saveRoundTrip_data()
{
    QTest::addColumn<QByteArray>("before");  // empty: no file
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("count");
    QTest::newRow("opaque") << QByteArray() << QColor(0x12, 0x34, 0x56) << 77;
    QTest::newRow("translucent") << QByteArray() << QColor(0x12, 0x34, 0x56, 0x80) << 1;
    QTest::newRow("no flies") << QByteArray("Fly=5\n") << QColor(Qt::green) << 0;
    // Qt calls that a format error, yet writes the file whole.
    QTest::newRow("over a file that is no INI") << QByteArray("\x01\x02garbage") << QColor(Qt::red) << 3;
}

void TestQtFlies::saveRoundTrip()
{
    QFETCH(QByteArray, before);
    QFETCH(QColor, color);
    QFETCH(int, count);
    {
        // The inner scope destroys this swarm before the file is read back.
        Swarm swarm;
        swarm.setColor(color);
        swarm.setFlies(count);
        // Written while the swarm runs, so Qt reads it anew when saving.
        if (!before.isEmpty())
            writeFile(before);
        QVERIFY(swarm.saveSettings());
        QVERIFY(QFile::exists(settingsFile()));
    }
    // Written as Qt writes a colour-typed value, readable by plain QSettings.
    QSettings plain(settingsFile(), QSettings::IniFormat);
    // Only these two keys: the save replaces a Fly written before and keeps nothing of a garbled
    // file.
    QCOMPARE(plain.allKeys(), QStringList() << "Color" << "Fly");
    QCOMPARE(plain.value("Color").value<QColor>(), color);
    QCOMPARE(plain.value("Fly").toInt(), count);
    QFile file(settingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // @Variant( is how QSettings stores a QColor as a serialised variant rather than as text.
    QVERIFY(file.readAll().contains("Color=@Variant("));

    // A new swarm reads back exactly what was saved, alpha included.
    Swarm next;
    QCOMPARE(next.color(), color);
    QCOMPARE(next.count(), count);
}

// A folder in the file's place cannot be written, even by root: the save
// says so and leaves neither a file nor a part of one.
void TestQtFlies::saveFailsLeavingFileAlone()
{
    QVERIFY(QDir().mkdir(settingsFile()));
    Swarm swarm;
    swarm.setFlies(5);
    QVERIFY(!swarm.saveSettings());
    QVERIFY(QFileInfo(settingsFile()).isDir());
    QVERIFY(QDir(settingsFile()).isEmpty());
    // No sibling starting with the file's name, such as a temporary file from the save, may
    // remain.
    const QStringList lLeft = QDir(QCoreApplication::applicationDirPath()).entryList({"Pelko.ini*"});
    QCOMPARE(lLeft, QStringList{"Pelko.ini"});
}

QTEST_MAIN(TestQtFlies)
#include "tst_qtflies.moc"
