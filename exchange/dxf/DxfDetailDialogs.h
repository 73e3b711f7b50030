// The detail dialogs of the DXF commands: the coordinate unit with its factor
// (plan millimetres per drawing unit), and for input the centring after
// reading, for output the form of the layer names. OK writes them into the
// document's DXF settings; a factor of 0 or less is never accepted.
#pragma once

#include "document/DocumentSettings.h"
#include "platform/ui/Dialog.h"

#include <array>

// What the two dialogs share: five unit radios (metre, millimetre, inch, foot,
// a typed number), the factor's edit box and the button that restores millimetres.
class CDxfDetailDialog : public CDialog
{
public:
    struct Controls
    {
        std::array<unsigned, 5> units;
        unsigned factor;
        unsigned reset;
    };

protected:
    CDxfDetailDialog(unsigned templateId, const Controls& controls, QWidget* parent);
    // Shows the unit and its factor (the stored factor for a typed number).
    void ShowUnit(std::int32_t unit, double storedFactor);
    // The factor typed, or 0 when the box holds no positive finite number.
    double TypedFactor() const;
    // The unit of the checked radio, or unit when none is checked.
    std::int32_t CheckedUnit(std::int32_t unit) const;
    // False, after the dialog's message and with 1 in the box, when the factor is not accepted.
    bool AcceptFactor();
    virtual void OnReset();

    const Controls m_controls;

private:
    void CheckUnit(int unit);
    void SetFactor(double factor);
};

class CDxfInDetailDialog : public CDxfDetailDialog
{
public:
    static constexpr unsigned IDD = 436;
    static constexpr unsigned IDC_CENTRE = 1146;
    static constexpr Controls kControls{{1308, 1309, 1310, 1311, 1312}, 1313, 1314};

    CDxfInDetailDialog(DxfSettings& settings, QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    DxfSettings& m_settings;
};

class CDxfOutDetailDialog : public CDxfDetailDialog
{
public:
    static constexpr unsigned IDD = 434;
    static constexpr unsigned IDC_NAMES = 1414;   // layer names as they are
    static constexpr unsigned IDC_NUMBERS = 1407; // layer numbers
    static constexpr Controls kControls{{1403, 1404, 1405, 1406, 1418}, 8488, 1417};

    CDxfOutDetailDialog(DxfSettings& settings, QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnReset() override;

private:
    DxfSettings& m_settings;
};
