// The save dialog of the walk-through movie: Qt's own file dialog with the panel of template
// 1670 beside it (the part of the walk to record, the frame rate and the picture size). The
// panel is checked when the user accepts a file; a refused value is named and gets the focus.
#pragma once

#include "platform/ui/Dialog.h"

#include <QFileDialog>

class CAviOutFileDialog;

// The panel of template 1670; its exchange reads and checks the values for the file dialog.
class CAviOutPanel : public CDialog
{
    Q_OBJECT
public:
    enum Control : unsigned {
        IDC_START = 1671, IDC_END = 1672, IDC_RATE = 1673, IDC_CURRENT_SIZE = 1674, IDC_USER_SIZE = 1675,
        IDC_SMALL_SIZE = 1676, IDC_LARGE_SIZE = 1677, IDC_WIDTH = 1678, IDC_HEIGHT = 1679,
    };
    static constexpr unsigned IDD = 1670;
    CAviOutPanel(CAviOutFileDialog& owner, QWidget* parent);

    void EnableUserSize();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CAviOutFileDialog& m_owner;
};

class CAviOutFileDialog : public QFileDialog
{
    Q_OBJECT
public:
    CAviOutFileDialog(const QString& fileName, QWidget* parent = nullptr);

    // QDialog::Accepted when a file was chosen.
    int DoModal();
    QString GetPathName() const;
    // The panel's test of an accepted file name; false keeps the dialog open.
    bool OnFileNameOK();
    CAviOutPanel& Panel() { return *m_panel; }

    // Seconds; the caller sets the end time to the walk's length, which also bounds both times.
    double m_startTime = 0.0;
    double m_endTime = 5.0;
    int m_frameRate = 15;
    QString m_frameRateText = QStringLiteral("15");
    int m_currentSize = 1, m_smallSize = 0, m_largeSize = 0, m_userSize = 0;
    int m_width = 0, m_height = 0;

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class CAviOutPanel;
    CAviOutPanel* m_panel = nullptr;
    // The walk's length, fixed when the dialog shows.
    double m_limit = -1.0;
};
