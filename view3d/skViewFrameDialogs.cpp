// The 3D window's commands that open dialogs: the light settings window, the view-point name
// and switch dialogs, the movie file, full screen, the background and the pick hint.
#include "view3d/skViewFrame.h"

#include "core/ModelServices.h"
#include "elements/viewpoint/IViewPointDocument.h"
#include "elements/viewpoint/sk3DViewPoint.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "view3d/CAviOutFileDialog.h"
#include "view3d/CDlg3DColor.h"
#include "view3d/CDlgObjectTree.h"
#include "view3d/CDlgFullScreenSetting.h"
#include "view3d/CDlgWallSelectMessage.h"
#include "view3d/View3DHost.h"
#include "view3d/skOption3DDialog.h"
#include "view3d/skToolBar3D.h"
#include "view3d/skViewLightDialog.h"
#include "view3d/skViewSetDialog.h"
#include "view3d/skWalkPlay.h"

#include <QMenu>

namespace {

// Registers the commands that open dialogs or tool windows and moves values between those windows
// and the host's settings, the view-point document and the view. Modal dialogs are filled first
// and their values taken over only after the user accepts. The light window, the colour palette
// and the object tree are modeless and held in members: the palette and the tree are kept and
// shown again, while the light window is made anew for each use and handed back through
// CloseLightDialog.
constexpr unsigned kNewViewPoint = 38040; // "新規視点"
constexpr unsigned kUntitledMovie = 36668; // "無題.avi"
constexpr unsigned kMovieTitle = 38348;    // "ウォークスルームービー出力"
constexpr int kMovieRate = 15;


// A play that reports nowhere: only its length is asked.
class SilentSink : public IWalkPlaySink
{
public:
    int SliderPosition() const override { return -1; }
    int LastSliderPosition() const override { return 0; }
    void SetSlider(int) override {}
    void ShowProgress(std::uint32_t, std::uint32_t) override {}
    void ShowWalker(double, double) override {}
};

} // namespace

void skViewFrame::MapDialogCommands()
{
    MapCommand(32884, [this] { OpenLightWindow(); });
    MapCommand(32874, [this] {
        KillThread();
        IViewPointDocument* document = skViewChild::ViewDocument();
        if (!document)
            return;
        sk3DViewPointArray& points = document->GetViewPoints();
        QString name;
        points.MakeUniqueName(platform::ui::LoadString(kNewViewPoint), name, true);
        // Without a host there is nobody to ask for the name, so no view point is made; the same
        // holds if the user cancels.
        if (!m_app || !m_app->AskViewPointName(points, name, this))
            return;
        // The camera is read into the new view point before the name is set, so the name the user
        // gave is what remains. The array then takes ownership.
        auto viewPoint = std::make_unique<sk3DViewPoint>();
        m_view->GetViewPoint(*viewPoint);
        viewPoint->Name = name;
        points.Add(std::move(viewPoint));
        if (IModelDocument* model = ModelServices::Document())
            model->SetModifiedFlag();
        // Selects the view point just added: with 4 in the array the argument is 3, which becomes
        // list entry 4 behind the prompt.
        FillViewPointCombo(points.GetSize() - 1);
    });
    MapCommand(32886, [this] {
        skViewSetDialog dialog(m_view, this);
        if (dialog.DoModal() == platform::ui::IDOK) {
            // The dialog may have changed the view points, so the list is rebuilt with the prompt
            // selected. A chosen view point then replaces the prompt.
            FillViewPointCombo(-1);
            if (dialog.m_chosen != -1 && m_toolBar)
                m_toolBar->SelectViewCombo(dialog.m_chosen + 1);
        }
        m_view->Redraw();
    });
    MapCommand(33289, [this] {
        if (!skViewChild::ViewDocument())
            return;
        CAviOutFileDialog dialog(platform::ui::LoadString(kUntitledMovie), this);
        dialog.setWindowTitle(platform::ui::LoadString(kMovieTitle));
        SilentSink sink;
        std::uint32_t length = 0;
        // This play is prepared only to learn the track's length at the current walk speed. If it
        // cannot be created or prepared, the length stays 0.
        if (auto play = skWalkPlay::Create(skWalkPlay::TrackPlay, *m_view, sink, kMovieRate, false, 0, skWalkPlay::kToTheEnd);
            play && play->Prepare(m_view->WalkSpeed(), 0))
            length = play->m_total;
        // The integer division cuts the length to tenths: 12345 becomes 123 and then 12.3.
        dialog.m_endTime = (length / 100) / 10.0;
        if (dialog.DoModal() != QDialog::Accepted)
            return;
        QSize output = m_view->size();
        // The current window size wins over the two fixed sizes, and the dialog's own width and
        // height are used only if none of the three is set.
        if (!dialog.m_currentSize)
            output = dialog.m_smallSize ? QSize(320, 240) : dialog.m_largeSize ? QSize(640, 480) : QSize(dialog.m_width, dialog.m_height);
        // An end time beyond the track is cut back to its length: for a length of 12345, entering
        // 20 gives 12345 and not 20000.
        const double end = std::min(double(length), double(std::uint32_t(dialog.m_endTime * 1000)));
        StartMovieOutput(dialog.GetPathName(), dialog.m_frameRate, output.width(), output.height(),
                         dialog.m_startTime * 1000, end);
    });
    MapUpdate(33289, [this](CCmdUI* ui) {
        ui->Enable(!m_playThread && !IsWalkThroughActive() && CanPlay() && !m_lightWindow);
    });
    // Full screen stays enabled during a play and does not stop it.
    MapCommand(33180, [this] {
        CDlgFullScreenSetting dialog(m_app, this);
        if (dialog.DoModal() == platform::ui::IDOK)
            EnterFullScreen(dialog.m_result);
    });
    MapCommand(33331, [this] {
        // The hint appears only while its setting is on, and the setting changes only on OK. The
        // selection mode starts either way, even after a cancel.
        if (m_app && m_app->GetSettings().promptWallDisplay) {
            CDlgWallSelectMessage hint(this);
            hint.m_show = m_app->GetSettings().promptWallDisplay;
            if (hint.DoModal() == platform::ui::IDOK)
                m_app->GetSettings().promptWallDisplay = hint.m_show;
        }
        SetNavigationMode(skViewChild::NavSelect);
    });
    MapCommand(40066, [this] {
        if (m_app && m_app->GetEditionType() == 2)
            return;
        // Once made, the palette is only hidden and shown, so a member that is set does not mean
        // that the window can be seen.
        if (m_colorPalette) {
            m_colorPalette->setVisible(!m_colorPalette->isVisible());
            if (m_colorPalette->isVisible())
                m_colorPalette->activateWindow();
            return;
        }
        m_colorPalette = std::make_unique<CDlg3DColor>(this);
        if (!m_colorPalette->Create(this)) {
            // Dropping the failed window lets the next command try again instead of toggling a
            // window that was never created.
            m_colorPalette.reset();
            return;
        }
        // Qt hides a widget when its window flags change, so show must come after this line.
        m_colorPalette->setWindowFlag(Qt::Tool);
        m_colorPalette->move(geometry().left(), geometry().top() + 20);
        m_colorPalette->show();
    });
    MapUpdate(40066, [this](CCmdUI* ui) {
        ui->SetCheck(IsColorPaletteVisible());
        ui->Enable(!IsWalkThroughActive());
    });
    MapCommand(33309, [this] {
        if (!m_objectTree) {
            m_objectTree = std::make_unique<CDlgObjectTree>();
            if (!m_objectTree->Create(this)) {
                m_objectTree.reset();
                return;
            }
        }
        // The view and the contents are set each time, not just on creation, so that the kept
        // window lists the present scene.
        m_objectTree->SetView(m_view);
        m_objectTree->Fill();
        m_objectTree->show();
    });
    MapCommand(32885, [this] {
        skOption3DDialog dialog(this);
        if (m_app) {
            const View3DSettings& settings = m_app->GetSettings();
            dialog.m_kind = settings.backType3D;
            dialog.m_color = settings.colorBack3D;
            dialog.m_picture = settings.backPicture3D;
        }
        // Without a host the dialog still opens, but there are no settings to store its values in
        // and the background stays.
        if (dialog.DoModal() != platform::ui::IDOK || !m_app)
            return;
        View3DSettings& settings = m_app->GetSettings();
        settings.backType3D = dialog.m_kind;
        settings.colorBack3D = dialog.m_color;
        settings.backPicture3D = dialog.m_picture;
        m_view->ApplyBackground();
        m_view->Redraw();
    });
}

bool skViewFrame::IsColorPaletteVisible() const
{
    return m_colorPalette && m_colorPalette->isVisible();
}

void skViewFrame::ShowDiagnosticMenu(const QPoint& globalPoint)
{
    QMenu* menu = platform::ui::loadContextMenu(865, 0, this, m_route);
    if (!menu)
        return;
    const unsigned chosen = platform::ui::trackPopupMenu(menu, globalPoint);
    delete menu;
    if (chosen != 0)
        ExecuteCommand(chosen);
}

// Opens the one light window, after stopping a play and bringing a maximized frame back to normal
// size. If creation fails, the member is cleared so that the guard above does not block the next
// try.
void skViewFrame::OpenLightWindow()
{
    if (m_lightWindow)
        return;
    KillThread();
    if (isMaximized())
        showNormal();
    m_lightWindow = std::make_unique<skViewLightDialog>(m_view, this);
    m_lightWindow->m_headLight = m_view->HeadLight() ? 1 : 0;
    if (m_app) {
        m_lightWindow->m_ambientBoost = m_app->GetSettings().ambientBoost;
        m_lightWindow->m_diffuseBoost = m_app->GetSettings().diffuseBoost;
    }
    m_lightWindow->m_closeRequest = [this] { CloseLightDialog(); };
    if (!m_lightWindow->Create(this)) {
        m_lightWindow.reset();
        return;
    }
    m_lightWindow->show();
}

// Stores the boosts in the settings, applies the document's lights, boosts and head light to the
// view, and lets the window go. It runs through m_closeRequest; a second call finds the member
// empty and returns.
void skViewFrame::CloseLightDialog()
{
    if (!m_lightWindow)
        return;
    if (m_app) {
        m_app->GetSettings().ambientBoost = m_lightWindow->m_ambientBoost;
        m_app->GetSettings().diffuseBoost = m_lightWindow->m_diffuseBoost;
    }
    if (IViewPointDocument* document = skViewChild::ViewDocument()) {
        m_view->ApplyLights(document->GetLights());
        m_view->Engine().EngineSetLightBoost(m_lightWindow->m_ambientBoost, m_lightWindow->m_diffuseBoost);
        m_view->SetHeadLight(m_lightWindow->m_headLight != 0);
        if (m_lightWindow->m_headLight)
            m_view->UpdateHeadLight();
    }
    m_lightWindow->CloseModeless();
    // The window may be closing from its own button handler: it goes once that returns.
    m_lightWindow.release()->deleteLater();
    m_view->Redraw();
}
