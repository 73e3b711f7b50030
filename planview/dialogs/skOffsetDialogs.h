// The small dialogs of the moves and copies by values: offsets, counts,
// distances and gaps in millimetres. Counts go from 1 to 9999; the distance
// and gap of the direction dialogs from -1000000 to 1000000.
#pragma once

#include "planview/commands/TransformDialogs.h"
#include "planview/dialogs/skValuesDialog.h"

#include <QString>

// X and Y offsets (1023, 1024) of the copy dialogs.
class skOffsetsDialog : public skValuesDialog<ITransformDialogs::Offsets>
{
public:
    static constexpr unsigned IDC_X = 1023;
    static constexpr unsigned IDC_Y = 1024;

protected:
    using skValuesDialog::skValuesDialog;
    void DoDataExchange(CDataExchange* pDX) override;
};

// The offsets and a count (1026, the x count).
class skCopyNumberDialog : public skOffsetsDialog
{
public:
    static constexpr unsigned IDD = 144;
    static constexpr unsigned IDC_COUNT = 1026;
    explicit skCopyNumberDialog(QWidget* parent = nullptr) : skOffsetsDialog(IDD, parent) {}

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The offsets (or gaps) and the counts in x (1025) and y (1026).
class skCopyMatrixDialog : public skOffsetsDialog
{
public:
    static constexpr unsigned IDD = 145;
    static constexpr unsigned IDC_COUNT_X = 1025;
    static constexpr unsigned IDC_COUNT_Y = 1026;
    explicit skCopyMatrixDialog(QWidget* parent = nullptr) : skCopyMatrixDialog(IDD, parent) {}

protected:
    skCopyMatrixDialog(unsigned templateId, QWidget* parent) : skOffsetsDialog(templateId, parent) {}
    void DoDataExchange(CDataExchange* pDX) override;
};

class skCopySpaceDialog : public skCopyMatrixDialog
{
public:
    static constexpr unsigned IDD = 1781;
    explicit skCopySpaceDialog(QWidget* parent = nullptr) : skCopyMatrixDialog(IDD, parent) {}
};

// A distance (1027).
class skParaMoveDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 146;
    static constexpr unsigned IDC_DISTANCE = 1027;
    explicit skParaMoveDialog(QWidget* parent = nullptr) : skParaMoveDialog(IDD, parent) {}

    double m_distance = 0.0;

protected:
    skParaMoveDialog(unsigned templateId, QWidget* parent) : CDialog(templateId, parent) {}
    void DoDataExchange(CDataExchange* pDX) override;
};

// A count (1026) and a distance.
class skParaCopyDialog : public skParaMoveDialog
{
public:
    static constexpr unsigned IDD = 147;
    static constexpr unsigned IDC_COUNT = 1026;
    explicit skParaCopyDialog(QWidget* parent = nullptr) : skParaMoveDialog(IDD, parent) {}

    int m_count = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// A distance or gap (1023) with the caption the command gives.
class skMoveDirDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 1557;
    static constexpr unsigned IDC_DISTANCE = 1023;
    static constexpr double kLimit = 1000000.0;
    explicit skMoveDirDialog(QWidget* parent = nullptr) : skMoveDirDialog(IDD, parent) {}

    double m_distance = 0.0;
    QString m_caption;

protected:
    skMoveDirDialog(unsigned templateId, QWidget* parent) : CDialog(templateId, parent) {}
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class skIntervalCopyDialog : public skMoveDirDialog
{
public:
    static constexpr unsigned IDD = 1785;
    explicit skIntervalCopyDialog(QWidget* parent = nullptr);
};

// The measured offset (read-only 1335, 1336) and the offset it shall have (1337, 1338).
class skMoveAdjustDialog : public skValuesDialog<ITransformDialogs::Adjust>
{
public:
    static constexpr unsigned IDD = 456;
    static constexpr unsigned IDC_AFTER_X = 1337;
    static constexpr unsigned IDC_BEFORE_X = 1335;
    static constexpr unsigned IDC_AFTER_Y = 1338;
    static constexpr unsigned IDC_BEFORE_Y = 1336;
    explicit skMoveAdjustDialog(QWidget* parent = nullptr) : skValuesDialog(IDD, parent) {}

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
