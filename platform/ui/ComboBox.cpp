#include "platform/ui/ComboBox.h"

#include <QAbstractItemView>
#include <QEvent>

namespace platform::ui {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {}

void ComboBox::showPopup()
{
    emit dropDown();
    // The list lives in a pop-up window of its own, made with the view; its hiding is the close-up.
    view()->window()->installEventFilter(this);
    QComboBox::showPopup();
}

bool ComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched == view()->window())
        emit closeUp();
    return QComboBox::eventFilter(watched, event);
}

}  // namespace platform::ui
