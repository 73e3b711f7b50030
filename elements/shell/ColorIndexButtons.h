// The 3D colour buttons of the element property dialogs: each shows a
// colour-table entry as a swatch in place of its template button, and a click
// lets the user choose another entry through the colour selection dialog that
// the program installs (without one a click changes nothing).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class CDataExchange;
class CDialog;
class ColorSwatchButton;
class QWidget;

class ColorIndexButtons
{
public:
    // Asks for a colour-table entry starting from index; false when cancelled.
    using Chooser = std::function<bool(std::int32_t& index, QWidget* parent)>;
    static void SetChooser(Chooser chooser);

    // Puts a swatch button in place of the template button id; chosen runs after a new entry was chosen.
    void Install(CDialog& dialog, unsigned id, std::function<void()> chosen = {});
    // The indexes in the order the buttons were installed.
    void Exchange(CDataExchange* pDX, const std::vector<std::int32_t*>& indexes);

private:
    std::vector<ColorSwatchButton*> m_buttons;
};
