#pragma once
// The base of colour buttons: a button whose click drops down a choice and which tells the colour
// accepted there. Dialogs hear that as the ColorChosen notification, not the click.

#include <QPushButton>

namespace platform::ui {

class ColorButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

signals:
    void colorChosen(quint32 color);
};

}  // namespace platform::ui
