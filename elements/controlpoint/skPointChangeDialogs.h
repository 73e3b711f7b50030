// The property dialogs of connection points: one point (template 1620) and
// several points (1621). Both show the mark ("＋" or "×", two radio buttons)
// and its size; the several-point dialog has a change box for each, which
// only the user ticks.
#pragma once

#include "platform/ui/Dialog.h"

struct skControlPointChange;
class skControlPoint;

class skPointDialogValues
{
public:
    static constexpr unsigned IDC_UPRIGHT = 1619; // "＋"
    static constexpr unsigned IDC_DIAGONAL = 1023; // "×"
    static constexpr unsigned IDC_SIZE = 1622;

    // "＋" for every mark but the diagonal cross.
    void SetPoint(const skControlPoint& point);
    // The mark (1 for "＋", else 0) and the size under their flags.
    skControlPointChange Change(bool kind, bool size) const;

    int m_upright = 0;
    int m_diagonal = 0;
    int m_size = 0;

protected:
    void ExchangeValues(CDataExchange* pDX);
};

class skSinglePointChangeDialog : public CDialog, public skPointDialogValues
{
public:
    static constexpr unsigned IDD = 1620;
    explicit skSinglePointChangeDialog(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

protected:
    void DoDataExchange(CDataExchange* pDX) override { ExchangeValues(pDX); }
};

class skMultiPointChangeDialog : public CDialog, public skPointDialogValues
{
public:
    static constexpr unsigned IDD = 1621;
    static constexpr unsigned IDC_CHANGE_KIND = 1082;
    static constexpr unsigned IDC_CHANGE_SIZE = 1621;

    explicit skMultiPointChangeDialog(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

    int m_changeKind = 0;
    int m_changeSize = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
