// The progress window of a print (template 30722): the job, the printer, where it goes and the
// page. Its Cancel asks the job to stop.
#pragma once

#include "platform/ui/Dialog.h"

class CPrintingDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 30722;
    static constexpr unsigned IDC_DOCUMENT = 201, IDC_PRINTER = 202, IDC_PORT = 203, IDC_PAGE = 204;

    explicit CPrintingDialog(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

    bool IsAborted() const { return m_aborted; }

protected:
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    bool m_aborted = false;
};
