#pragma once
// The combo box of dialog templates. It tells when its list drops down, before the list is shown
// (a handler may still fill it), and when the list closes up, whichever way it closes: a choice,
// Escape, or a click outside. A program's own combo box classes derive from it to keep both.

#include <QComboBox>

namespace platform::ui {

class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    void showPopup() override;

signals:
    void dropDown();
    void closeUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace platform::ui
