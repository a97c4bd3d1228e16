#ifndef QTFLIES_H
#define QTFLIES_H

#include "QtWidget.h"

#include <QColor>
#include <QRgb>
#include <QString>

#include <vector>

// One fly: a pixel that travels from its start to its target, speeding up.
class QtFly
{
public:
    explicit QtFly(QImage* _pImage);

    // What plotting needs of the frame buffer and the colour: the swarm
    // takes it once per frame instead of asking Qt again for every fly.
    struct Frame
    {
        uchar* pBits;
        qsizetype iStride;
        int iWidth;
        int iHeight;
        QRgb iColor;
    };
    static Frame frame(QImage* _pImage, const QColor& _cColor);

    void randomize();
    void draw(const QColor& _cColor, const int& _iStep, const int& _iSteps);
    void draw(const Frame& _frame, const int& _iStep, const int& _iSteps);
    void setTarget(const int& _iX, const int& _iY);
    void arrive();

private:
    int iX0;
    int iX1;
    int iY0;
    int iY1;
    QImage* pImage;
};

// The swarm: every flight takes iSteps ticks, then the flies gather around
// a new random centre. Colour and count come from Pelko.ini.
class QtFlies : public QtWidget
{
    Q_OBJECT

public:
    explicit QtFlies(QWidget* parent);
    ~QtFlies() override;

    int count() const;
    QColor color() const;
    void setColor(const QColor& _cColor);
    void setFlies(const int& _iCount);
    // False where Pelko.ini could not be written; the file is left as it was.
    bool saveSettings();
    const QString& settingsFile() const;

    // A hand-edited "Fly" beyond this is read as this many flies.
    static constexpr int iMaxFlies = 100000;

protected:
    void resizeEvent(QResizeEvent* _pEvent) override;
    void animate() override;

private:
    void loadSettings();
    void newTargets();

    int iSteps;
    QString sFile;
    int iStep;
    QColor cColor;
    std::vector<QtFly*> vFlies;
};

#endif
