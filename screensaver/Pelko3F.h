#ifndef PELKO3F_H
#define PELKO3F_H

#include <QDialog>

class QColor;
class QGroupBox;
class QtFlies;

// The settings dialog: a live swarm with the credits over it, a colour
// button and a fly-count slider that change the swarm at once, and OK to
// keep both in Pelko.ini.
class Pelko3F : public QDialog
{
    Q_OBJECT

public:
    explicit Pelko3F(QWidget* parent);

private slots:
    void slotButtonColor(const QColor& _cColor);
    void slotOk();
    void slotSlider(const int& _iValue);

private:
    // Builds the swarm and its labels; returns their group box for the
    // outer layout.
    QGroupBox* createPreview();

    QtFlies* pPreview;
};

#endif
