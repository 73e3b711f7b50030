// The first window of the service path: the area the upload goes to, the sign-in of the member
// areas, the account, the password reminder, and the way to the upload and to the data
// already on the service. It stays open while the others come and go.
#pragma once

#include "converter/app/WaitDialog.h"
#include "converter/service/ServiceMessages.h"
#include "platform/ui/Dialog.h"

class CDlgAerieStart : public CDialog {
    Q_OBJECT
public:
    explicit CDlgAerieStart(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    // Signs in with the fields and keeps the credentials; false with the reason shown.
    bool LoginForArea();
    void OnAreaChanged();
    void OnForgotPassword();
    void OnChangeRegistration();
    void OnManageData();

    QString m_mailAddress;
    QString m_password;
    int m_area = 0;  // 0 the free area, 1 the member's open area, 2 its closed area
    int m_rememberPassword = 0;
    QString m_strM3DPath;

    // The caption with the program's version.
    static QString StartCaption(const QString& version);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The password reminder's worker: asks the service to mail the password, then waits until the
// account's status says it has gone (at most `tries` polls, `pause` ms apart); a refusal or a
// request that could not be sent ends it at once, as does `stop` once set.
void PasswordReminderThread(const QString& mail, ServiceResult& result, int tries = kPolls, int pause = kPollPause,
                            const std::atomic<bool>* stop = nullptr);
