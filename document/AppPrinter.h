// The application's printer: which printer the plan goes to and the paper it takes (a paper
// code, the orientation, a custom size), set to A4 landscape at start-up. The document's paper
// follows it; the print dialogs change it.
#pragma once

#include "platform/print/Printer.h"

class QComboBox;

class AppPrinter
{
public:
    static constexpr double kFallbackWidth = 297.0;
    static constexpr double kFallbackHeight = 210.0;

    // The default system printer (the PDF file printer without one) on A4 landscape.
    void SetDefaultPrinterPaper();
    // The paper code; the physical paper in millimetres (297 x 210 when the printer answers no
    // finite size) and whether it stands upright (always for a custom size).
    int GetPaperSize(double& width, double& height, int& portrait) const;
    // A paper choice for the printer; a custom size (code 0) is kept in tenths of a millimetre,
    // and one that is no sheet (not a number, not positive, or longer than any printer takes)
    // leaves the custom size as it was.
    void SetPrinterPaper(int portrait, int code, double width, double height);
    // The same for the settings of any printer (the 3D window keeps its own).
    static int PaperSizeOf(const platform::print::PrinterSettings& settings, double& width, double& height,
                           int& portrait);
    static void ChoosePaper(platform::print::PrinterSettings& settings, int portrait, int code, double width,
                            double height);
    // Fills the combo box with the printer's papers, each carrying its code, and selects the
    // code's (the first without it); the number of papers.
    int FillPaperSizeList(QComboBox* combo, int code) const;

    platform::print::PrinterSettings& Settings() { return m_settings; }
    const platform::print::PrinterSettings& Settings() const { return m_settings; }
    // The name the print dialogs show for the chosen printer.
    QString DeviceName() const;

private:
    platform::print::PrinterSettings m_settings;
};
