#include "QtButtonColor.h"

#include <QColorDialog>
#include <QCursor>
#include <QPalette>

QtButtonColor::QtButtonColor(const QColor& _cColor, QWidget* parent)
    : QPushButton(parent)
{
    setCursor(QCursor(Qt::PointingHandCursor));
    // Emits before anyone can be connected, so receivers see only later
    // choices.
    setColor(_cColor);
    connect(this, SIGNAL(clicked()), this, SLOT(slotClicked()));
}

void QtButtonColor::setColor(const QColor& _cColor)
{
    setStyleSheet(QString("background-color: %1").arg(_cColor.name()));
    emit colorChanged(_cColor);
}

QColor QtButtonColor::color() const
{
    return palette().brush(QPalette::Current, QPalette::Window).color();
}

void QtButtonColor::slotClicked()
{
    const QColor cChosen = QColorDialog::getColor(color(), parentWidget(), QString());
    // An unchanged colour is still a choice, and is announced like any other.
    if (cChosen.isValid())
        setColor(cChosen);
}
