// The property dialog of one wall (template 192): the shared wall values, the
// length of a two-point wall, the exchange of the two sides and the wall's
// lock against deletion. It holds plain values: the opener fills it from the
// wall's attribute record and reads the record back after OK.
#pragma once

#include "elements/wall/skWallDialogValues.h"
#include "platform/ui/Dialog.h"

class skSingleWallChangeDialog : public CDialog, public skWallDialogValues
{
public:
    static constexpr unsigned IDD = 192;
    static constexpr unsigned IDC_LENGTH = 1846;
    static constexpr unsigned IDC_SWAP_SIDES = 1153;
    static constexpr unsigned IDC_LOCKED = 1151;
    static constexpr unsigned IDC_BOTTOM_LABEL = 1282;
    static constexpr unsigned IDC_BOTTOM_UNIT = 1283;
    static constexpr unsigned IDC_TOP_LABEL = 1284;
    static constexpr unsigned IDC_TOP_UNIT = 1285;
    static constexpr unsigned IDC_LENGTH_LABEL = 1847;
    static constexpr unsigned IDC_LENGTH_UNIT = 1848;

    explicit skSingleWallChangeDialog(QWidget* parent = nullptr);

    // The shared values, the two-point flag and the length (remembered as filled).
    void SetAttr(const skWallAttr& attr);
    // The shared values, the two-point flag and the length; the reverse group flagged when the
    // sides are to be exchanged, the length group when the length differs from the one filled.
    void GetAttr(skWallAttr& attr) const;

    double m_length = 0.0;
    int m_swapSides = 0;
    int m_locked = 0;
    bool m_twoPoint = true;
    // The locked box is shown only where objects can be locked.
    bool m_showLock = false;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The bottom and top heights are typed only in the manual method.
    void EnableManualHeights();

    double m_lengthAsFilled = 0.0;
};
