// The dialogs of the underlay's calibration: the length wanted for a measured
// line (the one-step correction, the tilt correction that may leave the size
// for later, the size correction), the placement and scale, the two scale
// factors and the rotation angle.
#pragma once

#include "platform/ui/Dialog.h"

// A length asked for a measured line, in millimetres from the minimum to 1000000; the edit shows it
// divided by the factor.
class skRasterLengthDialog : public CDialog
{
public:
    static constexpr unsigned IDC_LENGTH = 1055;
    double m_length = 0.0;

protected:
    skRasterLengthDialog(unsigned templateId, double factor, double minimum, QWidget* parent);
    void DoDataExchange(CDataExchange* pDX) override;

private:
    double m_factor;
    double m_minimum;
};

// Template 1562: the length shown in metres, 10 to 1000000 mm.
class skRasterAdjustDialog : public skRasterLengthDialog
{
public:
    static constexpr unsigned IDD = 1562;
    explicit skRasterAdjustDialog(QWidget* parent = nullptr);
};

// Template 1596: the real length, 1 to 1000000 mm; button 3 ("後で寸法補正する") ends with 3.
class skRasterAdjust2Dialog : public skRasterLengthDialog
{
public:
    static constexpr unsigned IDD = 1596;
    static constexpr int kLater = 3;
    explicit skRasterAdjust2Dialog(QWidget* parent = nullptr);
};

// Template 197: the corrected length, 1 to 1000000 mm.
class skRasterDistanceDialog : public skRasterLengthDialog
{
public:
    static constexpr unsigned IDD = 197;
    explicit skRasterDistanceDialog(QWidget* parent = nullptr);
};

// Template 200: the scale (0.0001 to 10000) and the position.
class skRasterPositionDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 200;
    explicit skRasterPositionDialog(QWidget* parent = nullptr);
    double m_scale = 1.0;
    double m_x = 0.0;
    double m_y = 0.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Template 198: the two scale factors, 0.0001 to 10000 each.
class skRasterRatioDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 198;
    explicit skRasterRatioDialog(QWidget* parent = nullptr);
    double m_x = 1.0;
    double m_y = 1.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Template 196: the rotation angle in degrees, counter-clockwise.
class skRasterRotateDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 196;
    explicit skRasterRotateDialog(QWidget* parent = nullptr);
    double m_angle = 0.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
