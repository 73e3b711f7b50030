#pragma once
// The library's two dialogs: the choice between Mosaix and Flyleaf with the
// floor-plan name (template 2000), and the floor-plan name alone (template 2001).

#include "platform/ui/Dialog.h"

namespace quayside {

class skSelectDialog : public CDialog
{
public:
    skSelectDialog(int nameLimit, QWidget *parent = nullptr);

    int m_choice = 0; // 0 Mosaix, 1 Flyleaf
    QString m_name;

    bool OnInitDialog() override;
    void OnOK() override;

private:
    int m_nameLimit;
};

class skMadoriNameDialog : public CDialog
{
public:
    skMadoriNameDialog(int nameLimit, QWidget *parent = nullptr);

    QString m_name;

    void OnOK() override;

private:
    int m_nameLimit;
};

} // namespace quayside
