// The print setup of the 3D view (template 1541): printer, paper and orientation, the PDF file
// printer's file, margins, the title with its place, font and colour, where the picture goes on
// the page and how finely it is rendered. It runs through one handler, which shows it unless a
// test installed its own.
#pragma once

#include "document/DocumentSettings.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialog.h"

#include <functional>

class skPrintSetupDialog3D : public CDialog
{
public:
    static constexpr unsigned IDD = 1541;
    static constexpr unsigned IDC_PRINTER = 1139, IDC_FILE = 1152, IDC_FILE_LABEL = 1093;
    static constexpr unsigned IDC_PAPER = 1137, IDC_PORTRAIT = 1056, IDC_LANDSCAPE = 1057;
    static constexpr unsigned IDC_LEFT = 1009, IDC_RIGHT = 1011, IDC_TOP = 1014, IDC_BOTTOM = 1016;
    static constexpr unsigned IDC_TITLE = 1219, IDC_TITLE_X = 1220, IDC_TITLE_Y = 1221, IDC_FONT = 1017;
    static constexpr unsigned IDC_CENTRE = 1010, IDC_TOP_LEFT = 1216;
    static constexpr unsigned IDC_NORMAL = 1333, IDC_FINE = 1334, IDC_FINEST = 1335;
    // The library notes that have no meaning with one graphics library.
    static constexpr unsigned IDC_LIBRARY_NOTE = 1363, IDC_LIBRARY = 1296;

    using Handler = std::function<int(skPrintSetupDialog3D& dialog)>;
    // Installs a handler (an empty one restores the on-screen dialog); answers the previous one.
    static Handler SetHandler(Handler handler);

    explicit skPrintSetupDialog3D(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

    // Runs the dialog through the installed handler; IDOK or IDCANCEL.
    int Run();

    platform::print::PrinterSettings m_printer;
    double m_left = 10.0, m_top = 10.0, m_right = 10.0, m_bottom = 10.0;
    double m_titleX = 0.0, m_titleY = 0.0;
    QString m_title;
    TitleFont m_font;
    int m_color = 0;
    int m_position = 0;   // 0 centred, 1 top left
    int m_resolution = 1; // 0 "普通", 1 "精細", 2 "高精細"

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void OnPrinterChanged();
    void ChooseFont();
};
