#pragma once
// The choice of edition when both are installed (dialog 130).

#include "platform/ui/Dialog.h"
#include "updater/DeletionList.h"

namespace updater {

class CEditionDialog : public CDialog
{
public:
    explicit CEditionDialog(QWidget *parent = nullptr);

    Edition GetEdition() const { return m_edition; }

    bool OnInitDialog() override;
    void OnOK() override;

private:
    Edition m_edition = Edition::Pro3;
};

} // namespace updater
