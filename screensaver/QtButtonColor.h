#ifndef QTBUTTONCOLOR_H
#define QTBUTTONCOLOR_H

#include <QColor>
#include <QPushButton>

// A swatch button: its background shows a colour, and a click lets the user
// pick another from the standard colour dialog.
class QtButtonColor : public QPushButton
{
    Q_OBJECT

public:
    QtButtonColor(const QColor& _cColor, QWidget* parent);

    // Shows the colour and announces it, on every call.
    void setColor(const QColor& _cColor);
    // The colour shown, as the style sheet put it in the palette.
    QColor color() const;

signals:
    void colorChanged(const QColor& _cColor);

private slots:
    void slotClicked();
};

#endif
