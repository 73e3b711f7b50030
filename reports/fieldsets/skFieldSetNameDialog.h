// The name a field set is registered under, or its new name. The fixed sets' names are refused;
// registering over a user's set asks first, renaming onto another set's name is refused.
#pragma once

#include "platform/ui/Dialog.h"

class skFieldSetDialog;

class skFieldSetNameDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 458;
    static constexpr unsigned IDC_NAME = 1349;
    static constexpr int kMaxName = 30;
    enum Mode { Rename = 0, Register = 1 };

    // `name`: the name the edit starts with (a renamed set's present name).
    skFieldSetNameDialog(const skFieldSetDialog& owner, Mode mode, const QString& name, QWidget* parent = nullptr);

    QString m_name;

protected:
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    const skFieldSetDialog& m_owner;
    Mode m_mode;
    QString m_formerName;
};
