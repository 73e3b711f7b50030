// A CSV save dialog with the choice of character code under its file list (template 901):
// Shift JIS, UTF-8 or UTF-16. The choice is remembered for the next dialog (Others\CSVCodepage).
#pragma once

#include "platform/text/Encoding.h"
#include "uikit/CTSFileDialog.h"

class CCodepageSelectFileDialog : public CTSFileDialog
{
public:
    static constexpr unsigned IDD = 901;
    enum Control : unsigned { IDC_SHIFT_JIS = 1815, IDC_UTF8 = 1816, IDC_UTF16 = 1817 };

    CCodepageSelectFileDialog(const QString& filter, QWidget* parent = nullptr);

    // 0 Shift JIS, 1 UTF-8, 2 UTF-16: read from the settings when the dialog opens, stored there
    // when the user confirms a file.
    int m_codepage = 0;
    platform::text::TextEncoding Encoding() const;
};
