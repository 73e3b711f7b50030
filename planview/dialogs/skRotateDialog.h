// The rotate dialogs: an angle in degrees (counter-clockwise; a list of the
// multiples of 15 from -180 to 180, or typed freely) and where the centre is
// (0 the centre of the selection, 1 picked on the plan); the rotated copies
// also ask for the count.
#pragma once

#include "planview/commands/TransformDialogs.h"
#include "planview/dialogs/skValuesDialog.h"

class skRotateDialog : public skValuesDialog<ITransformDialogs::Rotation>
{
public:
    static constexpr unsigned IDD = 142;
    static constexpr unsigned IDC_ANGLE = 1007;
    static constexpr unsigned IDC_CENTRE_OF_SELECTION = 1010;
    static constexpr unsigned IDC_PICK_CENTRE = 1021;

    explicit skRotateDialog(QWidget* parent = nullptr) : skRotateDialog(IDD, parent) {}

protected:
    skRotateDialog(unsigned templateId, QWidget* parent) : skValuesDialog(templateId, parent) {}
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class skRotateCopyDialog : public skRotateDialog
{
public:
    static constexpr unsigned IDD = 150;
    static constexpr unsigned IDC_COUNT = 1026;

    explicit skRotateCopyDialog(QWidget* parent = nullptr) : skRotateDialog(IDD, parent) {}

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
