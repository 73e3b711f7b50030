// The property dialogs of a walk-through track: the line's style and colour,
// the eye height and the view angle (template 1671); with several tracks a
// layout may hold, also the track's name and "play at once" (template 1737),
// whose caption and name label the application may replace. They hold plain
// values; the opener copies them in and out.
#pragma once

#include "platform/ui/Dialog.h"

#include <QString>

#include <cstdint>

class CColorPicker;
class CLineStyleCB;

// The view angle in edit 1007: the fewest decimals when shown; read as a plain number (0 when none),
// then refused outside 20 to 140.
void DDX_ViewAngle(CDataExchange* pDX, double& angle);
// The first free "動線N" (N = 1 to 999) among the open layout's listed tracks; "動線" without a
// layout or when all are taken.
QString MakeDefaultTrackName();

class skSingleTrackChangeDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 1671;
    static constexpr unsigned IDC_LINE_STYLE = 1069;
    static constexpr unsigned IDC_LINE_COLOR = 1070;
    static constexpr unsigned IDC_VIEW_ANGLE = 1007;

    explicit skSingleTrackChangeDialog(QWidget* parent = nullptr) : skSingleTrackChangeDialog(IDD, parent) {}

    // The dash style (0 solid to 5 none) and its width class.
    std::uint8_t m_lineStyle = 0;
    std::uint8_t m_lineWidth = 0;
    std::uint32_t m_lineColor = 0;
    double m_eyeHeight = 0.0;
    double m_viewAngle = 0.0;

protected:
    skSingleTrackChangeDialog(unsigned templateId, QWidget* parent) : CDialog(templateId, parent) {}
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CColorPicker* m_colorPicker = nullptr;
    CLineStyleCB* m_lineStyleCombo = nullptr;
};

class skSingleTrackChangeDialog2 : public skSingleTrackChangeDialog
{
public:
    static constexpr unsigned IDD = 1737;
    static constexpr unsigned IDC_NAME = 1496;
    static constexpr unsigned IDC_NAME_LABEL = 1740;
    static constexpr unsigned IDC_PLAY_NOW = 1146;

    // The caption and the name label the application sets (empty keeps the template's).
    skSingleTrackChangeDialog2(const QString& caption, const QString& nameLabel, QWidget* parent = nullptr);

    QString m_name;
    int m_playNow = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    QString m_caption;
    QString m_nameLabel;
};
