// Template 258: the name a new view point is registered under (edit 1068, at most 120
// characters, no name another view point of the list already has).
#pragma once

#include "platform/ui/Dialog.h"

class sk3DViewPointArray;

class skViewPointNameDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 258;
    static constexpr unsigned IDC_NAME = 1068;
    static constexpr int kMaxName = 120;

    // The names are checked against `existing` (none without it).
    explicit skViewPointNameDialog(const sk3DViewPointArray* existing, QWidget* parent = nullptr)
        : CDialog(IDD, parent), m_existing(existing)
    {
    }

    QString m_name;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    const sk3DViewPointArray* m_existing;
};
