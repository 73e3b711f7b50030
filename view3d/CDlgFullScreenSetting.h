// The full-screen settings of the 3D window (template 174): the monitor, the side-by-side 3D
// mode with its parallax and depth, and a track to play. OK stores the three display values
// (registry section Others) and makes the chosen track the document's current one.
#pragma once

#include "platform/ui/Dialog.h"
#include "view3d/View3DHost.h"
#include "view3d/skViewFrame.h"

#include <QRect>

#include <vector>

class CDlgFullScreenSetting : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 174;
    enum Control : unsigned {
        IDC_MONITOR = 1902, IDC_STEREO = 1903, IDC_PARALLAX = 1904, IDC_DEPTH = 1905, IDC_TRACK = 1906,
        IDC_HELP_PAGE = 1915,
    };
    // A monitor as the dialog names it.
    struct Monitor
    {
        QString name;
        QRect geometry;
        bool primary = false;
    };

    explicit CDlgFullScreenSetting(IView3DHost* app, QWidget* parent = nullptr) : CDialog(IDD, parent), m_app(app) {}

    // The monitors offered, in the desktop's order (the screens unless a test sets them first).
    std::vector<Monitor> m_monitors;
    // The result: the monitor is an index into m_monitors; play when a track was chosen.
    skFullScreenSettings m_result;
    std::uint64_t m_track = 0;

    void OnOK() override;

protected:
    bool OnInitDialog() override;

private:
    void EnableByStereo();

    IView3DHost* m_app;
};
