#include "QtFlies.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTime>

#include <cstdlib>

namespace {

// rand() reduced to [0, iBound). An empty frame buffer or a spread of 0
// gives a bound of 0, which is taken as 1: everything lands on 0.
int randomBelow(int iBound)
{
    return rand() % qMax(iBound, 1);
}

// One term of a target's offset from the centre, between 0 and iSpread - 1
// and more often near 0; the dividend is drawn before its bound.
int scatter(int iSpread)
{
    const int iDividend = rand();
    return iDividend % (randomBelow(iSpread) + 1);
}

// The share of the way covered after _iStep of _iSteps, squared. Widened so
// that no frame-buffer size can overflow the product.
int eased(int iFrom, int iTo, int iStep, int iSteps)
{
    const qint64 iDone = qint64(iTo - iFrom) * iStep * iStep / (qint64(iSteps) * iSteps);
    return iFrom + int(iDone);
}

} // namespace

QtFly::QtFly(QImage* _pImage)
    : pImage(_pImage)
{
    randomize();
}

void QtFly::randomize()
{
    const int iW = pImage->width();
    const int iH = pImage->height();
    iX0 = randomBelow(iW);
    iY0 = randomBelow(iH);
    iY1 = randomBelow(iH);
    iX1 = randomBelow(iW);
}

QtFly::Frame QtFly::frame(QImage* _pImage, const QColor& _cColor)
{
    return Frame{_pImage->bits(), _pImage->bytesPerLine(), _pImage->width(), _pImage->height(),
                 _cColor.rgb()};
}

void QtFly::draw(const QColor& _cColor, const int& _iStep, const int& _iSteps)
{
    draw(frame(pImage, _cColor), _iStep, _iSteps);
}

void QtFly::draw(const Frame& _frame, const int& _iStep, const int& _iSteps)
{
    const int iY = eased(iY0, iY1, _iStep, _iSteps);
    if (iY < 0 || iY >= _frame.iHeight)
        return;
    const int iX = eased(iX0, iX1, _iStep, _iSteps);
    if (iX < 0 || iX >= _frame.iWidth)
        return;
    // Row iY, as scanLine(iY) gives it.
    reinterpret_cast<QRgb*>(_frame.pBits + iY * _frame.iStride)[iX] = _frame.iColor;
}

void QtFly::setTarget(const int& _iX, const int& _iY)
{
    iX1 = _iX;
    iY1 = _iY;
}

void QtFly::arrive()
{
    iX0 = iX1;
    iY0 = iY1;
}

QtFlies::QtFlies(QWidget* parent)
    : QtWidget(parent),
      iSteps(25),
      sFile(QCoreApplication::applicationDirPath() + "/Pelko.ini"),
      iStep(0),
      cColor(Qt::green)
{
    srand(QTime::currentTime().msecsSinceStartOfDay());
    loadSettings();
}

QtFlies::~QtFlies()
{
    qDeleteAll(vFlies);
}

int QtFlies::count() const
{
    return int(vFlies.size());
}

QColor QtFlies::color() const
{
    return cColor;
}

void QtFlies::setColor(const QColor& _cColor)
{
    cColor = _cColor;
}

void QtFlies::setFlies(const int& _iCount)
{
    qDeleteAll(vFlies);
    // Emptied before refilling, so no entry ever points at a deleted fly.
    vFlies.assign(size_t(qBound(0, _iCount, iMaxFlies)), nullptr);
    for (QtFly*& pFly : vFlies)
        pFly = new QtFly(pImage);
}

void QtFlies::loadSettings()
{
    if (QFile::exists(sFile)) {
        QSettings settings(sFile, QSettings::IniFormat);
        // A file that cannot be read at all is no file, not one without
        // keys: that would give invisible flies, and none of them.
        if (settings.status() != QSettings::AccessError) {
            cColor = QColor(settings.value("Color").toString());
            setFlies(settings.value("Fly").toInt());
            return;
        }
    }
    setFlies(1000);
}

bool QtFlies::saveSettings()
{
    QSettings settings(sFile, QSettings::IniFormat);
    settings.setValue("Color", QVariant(cColor));
    settings.setValue("Fly", count());
    // Written here rather than when settings goes, to learn whether it was.
    // Qt writes through a temporary file, so a failure leaves no partial
    // file. A file that was no INI before reports a format error, yet is
    // written all the same.
    settings.sync();
    return settings.status() != QSettings::AccessError;
}

const QString& QtFlies::settingsFile() const
{
    return sFile;
}

void QtFlies::newTargets()
{
    const int iW = pImage->width();
    const int iH = pImage->height();
    const int iSpread = (iW + iH) / 20;
    const int iCx = randomBelow(iW);
    const int iCy = randomBelow(iH);
    for (QtFly* pFly : vFlies) {
        // y is worked out before x, each term in its own statement so the
        // draws keep their order.
        int iTy = iCy - scatter(iSpread);
        iTy += scatter(iSpread);
        int iTx = iCx - scatter(iSpread);
        iTx += scatter(iSpread);
        pFly->setTarget(iTx, iTy);
    }
}

void QtFlies::animate()
{
    pImage->fill(Qt::black);
    const QtFly::Frame frame = QtFly::frame(pImage, cColor);
    for (QtFly* pFly : vFlies)
        pFly->draw(frame, iStep, iSteps);
    iStep = (iStep + 1) % iSteps;
    if (iStep == 0) {
        for (QtFly* pFly : vFlies)
            pFly->arrive();
        newTargets();
    }
    emit drawEvent(pImage);
}

void QtFlies::resizeEvent(QResizeEvent* _pEvent)
{
    QtWidget::resizeEvent(_pEvent);
    for (QtFly* pFly : vFlies)
        pFly->randomize();
}
