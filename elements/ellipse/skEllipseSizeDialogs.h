// The two small dialogs that ask for the size of a new ellipse (template
// 1773) or of a circular pillar (template 454): a width and a height in
// millimetres, each between 0.01 and 1000000. They share one data exchange;
// the input modes preset the members and take them back after OK.
#pragma once

#include "platform/ui/Dialog.h"

class skRectSizeDialog : public CDialog
{
public:
    static constexpr unsigned IDC_WIDTH = 1023;
    static constexpr unsigned IDC_HEIGHT = 1024;
    static constexpr double kMinSize = 0.01;
    static constexpr double kMaxSize = 1000000.0;

    double m_width = 0.0;
    double m_height = 0.0;

protected:
    explicit skRectSizeDialog(unsigned templateId, QWidget* parent);
    // The sizes are numbers: the input method is off in both fields.
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class skEllipseRectDialog : public skRectSizeDialog
{
public:
    static constexpr unsigned IDD = 1773;
    explicit skEllipseRectDialog(QWidget* parent = nullptr);
};

class skCircleRectDialog : public skRectSizeDialog
{
public:
    static constexpr unsigned IDD = 454;
    explicit skCircleRectDialog(QWidget* parent = nullptr);
};
