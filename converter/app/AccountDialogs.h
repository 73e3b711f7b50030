// The account dialog with its two input dialogs (mail address and password change), and the
// mail text dialog that hands a viewing link on.
#pragma once

#include "platform/ui/Dialog.h"

class CDlgAerieStart;

class CDlgUserManager : public CDialog {
    Q_OBJECT
public:
    // The start dialog whose mail and password fields follow an accepted change.
    explicit CDlgUserManager(CDlgAerieStart* start);

    bool OnInitDialog() override;
    void OnChangePassword();
    void OnChangeMailAddress();

    QString m_plan;
    QString m_itemsLeft;
    QString m_daysLeft;
    QString m_mailAddress;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void Refresh();
    CDlgAerieStart* m_start;
};

class CDlgChangeMailAddress : public CDialog {
    Q_OBJECT
public:
    explicit CDlgChangeMailAddress(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    QString m_newMailAddress;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CDlgChangePassword : public CDialog {
    Q_OBJECT
public:
    explicit CDlgChangePassword(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    QString m_currentPassword;
    QString m_newPassword;
    QString m_confirmation;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CDlgMailCopy : public CDialog {
    Q_OBJECT
public:
    explicit CDlgMailCopy(const QString& mailText, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnCopy();
    QString m_mailText;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Keeps an edit free of the input method (addresses, passwords, codes).
void NoInputMethod(QWidget* edit);
