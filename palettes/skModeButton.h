// A tool button of the element palettes: a bitmap button that shows itself pressed while the
// input mode it starts is the document's current, unfinished mode.
#pragma once

#include "palettes/skBitmapButton.h"

#include <functional>

class skModeButton : public skBitmapButton
{
    Q_OBJECT
public:
    using skBitmapButton::skBitmapButton;
    // The test of "my mode runs"; none: drawn as a plain bitmap button.
    void SetPressedWhile(std::function<bool()> test) { m_pressedWhile = std::move(test); }
    bool IsShownPressed() const { return m_pressedWhile && m_pressedWhile(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<bool()> m_pressedWhile;
};
