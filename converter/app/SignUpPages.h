// The sign-up wizard of the member service: the mail address and password, registered on a
// worker thread behind the wait window, then the page that says a confirmation mail is on its
// way.
#pragma once

#include "converter/service/ServiceMessages.h"
#include "platform/ui/PropertyPage.h"

class CRegistUserPage : public CPropertyPage {
    Q_OBJECT
public:
    CRegistUserPage();
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;

    QString m_strMailAddress;
    QString m_strPassword;
    QString m_strPasswordConfirm;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CRegistUserFinishPage : public CPropertyPage {
    Q_OBJECT
public:
    CRegistUserFinishPage();
    bool OnSetActive() override;
};

// Registers the account, then waits until a quiet sign-in shows it registered (at most `tries`
// sign-ins, `pause` ms apart); a refusal ends it at once.
void RegisterUserThread(const QString& mail, const QString& password, ServiceResult& result, int tries = 50,
                        int pause = 3000);

// The two pages in a wizard sheet over the start dialog.
int RunSignUpWizard(QWidget* parent);
