#pragma once
// Data exchange between a dialog's controls and its members, with validation. One exchange runs
// DoDataExchange in one direction: m_bSaveAndValidate set reads the controls into the members and
// validates them; clear writes the members into the controls. A refused value shows the system's
// message, puts the focus back on the control and ends the exchange (Fail).

#include <QString>

class CDialog;
class QWidget;

namespace platform::ui {
// Thrown by CDataExchange::Fail; caught by the exchange's runner.
struct DataExchangeFailure {};
}  // namespace platform::ui

class CDataExchange {
public:
    CDataExchange(CDialog* pDlgWnd, bool bSaveAndValidate);

    // The control `nIDC` of the dialog, remembered as the one a refusal returns to. A number that
    // the dialog lacks fails the exchange.
    QWidget* PrepareCtrl(unsigned nIDC);
    // The same for an edit: a refusal also selects its text.
    QWidget* PrepareEditCtrl(unsigned nIDC);
    // Ends the exchange: the focus goes back to the last prepared control.
    [[noreturn]] void Fail();

    bool m_bSaveAndValidate;
    CDialog* m_pDlgWnd;
    QWidget* m_pLastControl = nullptr;
    bool m_bEditLastControl = false;
};

// Text of edits and combo boxes as numbers and texts.
void DDX_Text(CDataExchange* pDX, unsigned nIDC, int& value);
void DDX_Text(CDataExchange* pDX, unsigned nIDC, unsigned& value);
void DDX_Text(CDataExchange* pDX, unsigned nIDC, long& value);
void DDX_Text(CDataExchange* pDX, unsigned nIDC, short& value);
void DDX_Text(CDataExchange* pDX, unsigned nIDC, unsigned char& value);
void DDX_Text(CDataExchange* pDX, unsigned nIDC, float& value);
void DDX_Text(CDataExchange* pDX, unsigned nIDC, double& value);
void DDX_Text(CDataExchange* pDX, unsigned nIDC, QString& value);

// Buttons: 0 clear, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* pDX, unsigned nIDC, int& value);
// A radio group that starts at `nIDC` (the control with the group style) and runs over the radio
// buttons that follow it: the index of the checked one, -1 for none.
void DDX_Radio(CDataExchange* pDX, unsigned nIDC, int& value);

// Combo and list boxes: the selected index (-1 none), or the text.
void DDX_CBIndex(CDataExchange* pDX, unsigned nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, unsigned nIDC, QString& value);       // writes: first item starting with the text
void DDX_CBStringExact(CDataExchange* pDX, unsigned nIDC, QString& value);  // writes: the item equal to the text
void DDX_LBIndex(CDataExchange* pDX, unsigned nIDC, int& index);
void DDX_LBString(CDataExchange* pDX, unsigned nIDC, QString& value);

// Slider and scroll bar position.
void DDX_Slider(CDataExchange* pDX, unsigned nIDC, int& value);

// The control itself, as a typed pointer (no exchange of values).
template <typename T>
void DDX_Control(CDataExchange* pDX, unsigned nIDC, T*& control)
{
    control = qobject_cast<T*>(pDX->PrepareCtrl(nIDC));
    if (!control)
        pDX->Fail();
}

// Validation of the value just exchanged; only when reading the controls.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, unsigned value, unsigned minVal, unsigned maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal);
void DDV_MinMaxByte(CDataExchange* pDX, unsigned char value, unsigned char minVal, unsigned char maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal);
// Reading: a text longer than nChars is refused. Writing: the edit takes at most nChars.
void DDV_MaxChars(CDataExchange* pDX, const QString& value, int nChars);
