// The plan's print dialogs: the print dialog (template 1540: printer, the PDF file's name,
// halftone and line weight) and the print setup dialog (template 1587: printer, paper and
// orientation, margins and scale). Both start from a copy of the application's printer and
// hand the chosen one back. Every dialog runs through one handler, which shows it unless a
// test installed its own.
#pragma once

#include "platform/print/Printer.h"
#include "platform/ui/Dialog.h"

#include <functional>

// The printer choice both dialogs share: the printer combo box, and for the PDF file printer
// the output file's name.
class skPrinterChoiceDialog : public CDialog
{
public:
    static constexpr unsigned IDC_PRINTER = 1139;

    skPrinterChoiceDialog(unsigned id, QWidget* parent) : CDialog(id, parent) {}

    platform::print::PrinterSettings m_printer;

    // Runs the dialog through the installed handler; IDOK or IDCANCEL.
    int Run();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Another printer was chosen (the settings hold it already).
    virtual void OnPrinterChanged() {}
};

class skPrintDialog2D : public skPrinterChoiceDialog
{
public:
    static constexpr unsigned IDD = 1540;
    static constexpr unsigned IDC_FILE = 1152;
    static constexpr unsigned IDC_FILE_LABEL = 1093;
    static constexpr unsigned IDC_HALFTONE_ON = 1660;
    static constexpr unsigned IDC_HALFTONE_OFF = 1661;
    static constexpr unsigned IDC_LINE_WEIGHT = 1765;
    static constexpr int kMaxLineWeight = 2;

    // The line weight starts as the stored PrintFatLine (1 when there is none).
    explicit skPrintDialog2D(QWidget* parent = nullptr);

    int m_halftone = 1; // 0 "ON": other layers print dimmed; 1 "OFF"
    int m_lineWeight = 1;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnPrinterChanged() override;
};

class skPrintSetupDialog2D : public skPrinterChoiceDialog
{
public:
    static constexpr unsigned IDD = 1587;
    static constexpr unsigned IDC_PAPER = 1137;
    static constexpr unsigned IDC_PORTRAIT = 1056;
    static constexpr unsigned IDC_LANDSCAPE = 1057;
    static constexpr unsigned IDC_LEFT = 1009;
    static constexpr unsigned IDC_RIGHT = 1011;
    static constexpr unsigned IDC_TOP = 1014;
    static constexpr unsigned IDC_BOTTOM = 1016;
    static constexpr unsigned IDC_SCALE_GROUP = 1689;
    static constexpr unsigned IDC_AUTOMATIC = 1229;
    static constexpr unsigned IDC_NUMERIC = 1026;
    static constexpr unsigned IDC_SCALE = 1074;
    static constexpr unsigned kFrameEditingCaption = 38390;

    explicit skPrintSetupDialog2D(QWidget* parent = nullptr);

    double m_left = 10.0, m_right = 10.0, m_top = 10.0, m_bottom = 10.0;
    int m_automaticScale = 0;
    double m_scale = 100.0;
    int m_frameEditing = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPrinterChanged() override;

private:
    void EnableScale();
};

namespace PrintDialogs {

using Handler = std::function<int(skPrinterChoiceDialog& dialog)>;
// Installs a handler (an empty one restores the on-screen dialog); answers the previous one.
Handler SetHandler(Handler handler);

} // namespace PrintDialogs
