// How a table's CSV file begins (template 460): no header, the standard form, or the text of a
// header file, kept in the document's defaults.
#pragma once

#include "platform/ui/Dialog.h"

class CCorbelDoc;

class CCsvOutDetailDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 460;
    enum Control : unsigned { IDC_NONE = 1353, IDC_STANDARD = 1354, IDC_FILE = 1355, IDC_BROWSE = 1356, IDC_PATH = 1357 };

    CCsvOutDetailDialog(CCorbelDoc& document, QWidget* parent = nullptr);

    // OK keeps the choice in the document; a header file that cannot be read keeps the dialog open.
    void OnOK() override;

protected:
    bool OnInitDialog() override;

private:
    void OnHeaderFileRadio();
    void EnablePath(bool on);
    void OnBrowse();

    CCorbelDoc& m_document;
};
