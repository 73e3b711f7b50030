// The drawing frame's two small dialogs: the name a frame template is saved under, and the size
// of the frame rectangle drawn on the paper.
#pragma once

#include "platform/ui/Dialog.h"

#include <QString>

// Template 558: the template's name (at most 30 characters).
class skFrameSaveDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 558;
    static constexpr unsigned IDC_NAME = 1625;
    static constexpr int kMaxName = 30;

    explicit skFrameSaveDialog(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

    QString m_name;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Template 465: the frame rectangle by its width and height, or by the four margins, all in
// millimetres on the printed paper. Only the edits of the chosen way take input.
class skFrameRectDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 465;
    static constexpr unsigned IDC_BY_SIZE = 1201, IDC_BY_MARGINS = 1368;
    static constexpr unsigned IDC_WIDTH = 1040, IDC_HEIGHT = 1042;
    static constexpr unsigned IDC_TOP = 1041, IDC_LEFT = 1043, IDC_BOTTOM = 1044, IDC_RIGHT = 1045;

    explicit skFrameRectDialog(QWidget* parent = nullptr);

    double m_height = 0.0, m_width = 0.0;
    double m_bottom = 0.0, m_left = 0.0, m_right = 0.0, m_top = 0.0;
    int m_sizeMode = 1; // 1: by width and height (1201), 0: by margins (1368)

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void SwitchMode(int sizeMode);
    // Enables the edits, labels and units of the chosen way and disables the other's.
    void EnableGroups();
};
