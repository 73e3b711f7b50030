// The import result dialog: one line per data row of an imported storage-contents or
// extended-information file (row number, mark, management ID, outcome).
#pragma once

#include "platform/ui/Dialog.h"

#include <QStringList>

class CDlgImportResult : public CDialog
{
public:
    static constexpr unsigned IDD = 157;
    static constexpr unsigned IDC_RESULT = 1892;

    CDlgImportResult(QStringList lines, QWidget* parent) : CDialog(IDD, parent), m_lines(std::move(lines)) {}

protected:
    bool OnInitDialog() override;

private:
    QStringList m_lines;
};
