#pragma once
// The up-down control: two arrows that step a position within a range, optionally writing the
// position into a buddy edit and sitting at the buddy's side.

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace platform::ui {

class SpinButton : public QWidget {
    Q_OBJECT
public:
    // Style bits of the control as the templates give them.
    enum : unsigned {
        Wrap = 0x01,
        SetBuddyInt = 0x02,
        AlignRight = 0x04,
        AlignLeft = 0x08,
        AutoBuddy = 0x10,
        ArrowKeys = 0x20,
        Horizontal = 0x40,
        NoThousands = 0x80,
    };

    SpinButton(unsigned style, QWidget* parent);

    // The arrows step from `lower` towards `upper`; lower may be above upper.
    void SetRange(int lower, int upper);
    int GetLower() const { return m_lower; }
    int GetUpper() const { return m_upper; }
    // Sets the position (clamped to the range); with SetBuddyInt the buddy shows it.
    void SetPos(int pos);
    // The position; with SetBuddyInt it is read back from the buddy's text first.
    int GetPos();
    // Attaches the buddy; with AlignRight or AlignLeft the control moves to its side and the buddy
    // gives up the room.
    void SetBuddy(QWidget* buddy);
    QWidget* GetBuddy() const { return m_buddy; }

    // One step up (+1) or down (-1), as the arrows and the arrow keys do.
    void Step(int direction);

signals:
    // Before a step: the position and the requested change (the step still happens).
    void deltaPos(int pos, int delta);
    // After the position changed.
    void posChanged(int pos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void writeBuddy();
    unsigned m_style;
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
    QWidget* m_buddy = nullptr;
    QToolButton* m_up;
    QToolButton* m_down;
};

}  // namespace platform::ui
