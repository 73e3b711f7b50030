// The help window of the island pattern registration dialog: how the boundary lines and spans
// work. Modeless; it deletes itself when closed.
#pragma once

#include "platform/ui/Dialog.h"

class skLayoutHelp : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 1676;
    explicit skLayoutHelp(QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
};
