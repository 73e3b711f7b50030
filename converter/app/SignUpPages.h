// The sign-up wizard of the member service: the mail address and password, registered on a
// worker thread behind the wait window, then the page that says a confirmation mail is on its
// way.
#pragma once

#include "converter/app/WaitDialog.h"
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
// sign-ins, `pause` ms apart); a refusal or a request that could not be sent ends it at once, as
// does `stop` once set.
void RegisterUserThread(const QString& mail, const QString& password, ServiceResult& result, int tries = kPolls,
                        int pause = kPollPause, const std::atomic<bool>* stop = nullptr);

// The two pages in a wizard sheet over the start dialog.
int RunSignUpWizard(QWidget* parent);
