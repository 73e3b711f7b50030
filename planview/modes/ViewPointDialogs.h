// The dialogs of the two-point view modes: the explanation boxes shown before
// the modes start (with "do not show again"), the eye-height dialog of the
// look-around and the view-point dialog that adds the name. The eye height is
// standing (1500), seated (1150) or a typed number, whose edit is enabled only
// while its button is chosen.
#pragma once

#include "platform/ui/Dialog.h"

#include <QString>

class skViewHintDialog : public CDialog
{
public:
    static constexpr unsigned IDC_NO_MORE = 1249;

    int m_noMore = 0;

protected:
    skViewHintDialog(unsigned templateId, QWidget* parent) : CDialog(templateId, parent) {}
    void DoDataExchange(CDataExchange* pDX) override;
};

class skViewDirMessageDialog : public skViewHintDialog
{
public:
    static constexpr unsigned IDD = 326;
    explicit skViewDirMessageDialog(QWidget* parent = nullptr) : skViewHintDialog(IDD, parent) {}
};

class skViewAroundMessageDialog : public skViewHintDialog
{
public:
    static constexpr unsigned IDD = 1646;
    explicit skViewAroundMessageDialog(QWidget* parent = nullptr) : skViewHintDialog(IDD, parent) {}
};

class skViewAroundDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 1647;

    explicit skViewAroundDialog(QWidget* parent = nullptr) : skViewAroundDialog(IDD, parent) {}

    double m_height = 1500.0;

protected:
    skViewAroundDialog(unsigned templateId, QWidget* parent) : CDialog(templateId, parent) {}
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class skViewDirDialog : public skViewAroundDialog
{
public:
    static constexpr unsigned IDD = 1547;
    static constexpr unsigned IDC_NAME = 1068;

    explicit skViewDirDialog(QWidget* parent = nullptr) : skViewAroundDialog(IDD, parent) {}

    QString m_name;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
