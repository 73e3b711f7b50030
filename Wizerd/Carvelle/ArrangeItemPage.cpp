/*
 * Builds a cabinet by dragging picture tiles from a scrolling list into a 3D view. FillParts makes
 * the tiles from model files, a mouse press picks one, and the release hands it to DropTile, which
 * loads the model, lets the stacking rules choose its place and records it in the shared wizard
 * data. That record outlives the scene: OnSetActive loads the recorded parts again and renews
 * their object handles. Undo and clear take parts out of both the record and the scene, and the
 * Next button follows whether a part is left.
 */
#include "Wizerd/Carvelle/ArrangeItemPage.h"

#include "Wizerd/Carvelle/CabinetConfig.h"
#include "Wizerd/Carvelle/CabinetStacking.h"
#include "Wizerd/Carvelle/CarvelleApp.h"
#include "Wizerd/Carvelle/ResourcePictures.h"
#include "Wizerd/Carvelle/WizardEngine.h"
#include "platform/engine3d/IEngine3D.h"
#include "platform/ui/PropertySheet.h"

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace carvelle {

namespace {

namespace e3d = platform::engine3d;

constexpr unsigned kArrangeTemplate = 108;
constexpr unsigned kListFrame = 1011;
constexpr unsigned kClearCommand = 1004;
constexpr unsigned kUndoCommand = 1005;
constexpr unsigned kListScrollBar = 1006;
constexpr unsigned kFitCommand = 1007;
constexpr unsigned kDragCursor = 132;
constexpr double kListShare = 0.36776;
constexpr int kScrollLine = 20;

// The piece's width, depth and height from its configuration file, -1 where missing.
std::array<double, 3> pieceSize(const QString &dataPath)
{
    std::array<double, 3> wdh{-1, -1, -1};
    // WDH holds width, depth and height in that order: 600,450,720 gives {600, 450, 720}. Values
    // past the third are ignored, and a missing key leaves all three at -1, which makes DropTile
    // measure the model instead.
    const QStringList values = ReadIniString(QStringLiteral("FURNITURECONFIG"), QStringLiteral("WDH"), dataPath)
                                   .split(u',', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < values.size() && i < 3; ++i)
        wdh[std::size_t(i)] = values[i].trimmed().toDouble();
    return wdh;
}

} // namespace

CArrangeItemPage::CArrangeItemPage() : C3DPreviewPropertyPage(kArrangeTemplate)
{
    SetHeader(QStringLiteral(u"キャビネットを構成するパーツの配置"),
              QStringLiteral(u"パーツを組み合わせてキャビネットを作成します。使用するパーツを左側のリストから右側のビューに"
                             u"ドラッグ＆ドロップで配置してください。\n※パーツは下段から配置してください。"));
    // OnUndo and OnClear change the scene without drawing it, so the command renders once
    // afterwards, however many pieces went. Other callers have to render for themselves.
    MapCommand(kUndoCommand, [this] {
        OnUndo();
        WizardEngine().EngineRender();
    });
    MapCommand(kClearCommand, [this] {
        OnClear();
        WizardEngine().EngineRender();
    });
    MapCommand(kFitCommand, [] {
        SetFrontOrthoView();
        WizardEngine().EngineRender();
    });
}

bool CArrangeItemPage::OnInitDialog()
{
    const bool result = C3DPreviewPropertyPage::OnInitDialog();
    const int r = width();
    const int b = height();
    const int listWidth = int(r * kListShare);
    if (QWidget *frame = GetDlgItem(kListFrame))
        frame->setGeometry(0, 24, listWidth, b - 24);
    // The view takes what the list leaves, less a gap of 15. For a page 700 wide the list is 257
    // wide and the view starts at 272 with a width of 427; the height stops 36 above the bottom
    // edge to leave room for the two buttons.
    if (QWidget *view = GetDlgItem(kViewControlId))
        view->setGeometry(int(r * kListShare + 15), 24, int(r - r * kListShare - 15), b - 60);
    if (QWidget *undo = GetDlgItem(kUndoCommand))
        undo->setGeometry(r - 68, b - 26, 68, 26);
    if (QWidget *clear = GetDlgItem(kClearCommand))
        clear->setGeometry(r - 146, b - 26, 68, 26);
    // The fit command comes from the fit tool button; its own button stays out of sight.
    if (QWidget *fit = GetDlgItem(kFitCommand))
        fit->hide();
    // Two tiles of 123 and the gap of 8 take 254 of the 255 pixels, so a wider tile or gap needs a
    // wider rectangle and a shifted scroll bar.
    m_list.listRect = QRect(2, 26, 255, b - 28);
    m_list.Clear();
    m_list.gapX = 8;
    m_list.gapY = 8;
    m_list.itemsPerRow = 2;
    CreateToolButtons(120, false, {ZoomInButton, ZoomOutButton, PanButton, RotateButton, DragZoomButton, FitButton});
    const CCarvelleApp *app = CarvelleApp();
    if (app && !app->dataFolder().isEmpty())
        FillParts(QDir(app->dataFolder()).filePath(QStringLiteral("Wizard/Cabinet")));
    if (auto *bar = GetDlgItemAs<QScrollBar>(kListScrollBar)) {
        bar->setGeometry(256, 26, 20, b - 28);
        connect(bar, &QScrollBar::valueChanged, this, [this](int value) { ScrollList(-value); });
    }
    return result;
}

void CArrangeItemPage::FillParts(const QString &folder)
{
    m_list.Clear();
    const QFileInfoList models = QDir(folder).entryInfoList({QStringLiteral("*.m3d")}, QDir::Files, QDir::Name);
    for (const QFileInfo &model : models) {
        // Only the last suffix is exchanged, so a model named base.600.m3d is paired with
        // base.600.dat.
        const QString data = model.absolutePath() + u'/' + model.completeBaseName() + QStringLiteral(".dat");
        // A piece without a sound configuration file is not offered.
        if (!QFileInfo::exists(data) || !IsCabinetConfigSound(data))
            continue;
        auto tile = std::make_unique<CListedM3DItem>();
        tile->width = 123;
        tile->height = 73;
        tile->picturePath = model.absoluteFilePath();
        tile->captions[0] = model.completeBaseName();
        tile->paths[0] = model.absoluteFilePath();
        tile->paths[1] = data;
        m_list.AddItem(std::move(tile));
    }
    m_list.Render();
    UpdateScrollBar();
    update();
}

void CArrangeItemPage::UpdateScrollBar()
{
    auto *bar = GetDlgItemAs<QScrollBar>(kListScrollBar);
    if (!bar)
        return;
    const int content = m_list.Measure().height();
    const bool scrolls = content > m_list.listRect.height();
    bar->setEnabled(scrolls);
    bar->setVisible(scrolls);
    // The range is the part that does not fit: content of 500 in a list 400 high scrolls from 0 to
    // 100. Content that fits gives 0 rather than a negative maximum.
    bar->setRange(0, std::max(0, content - m_list.listRect.height()));
    bar->setPageStep(m_list.listRect.height());
    bar->setSingleStep(kScrollLine);
    bar->setValue(0);
}

void CArrangeItemPage::ScrollList(int offset)
{
    // List offsets run opposite to the bar: bar value 40 is offset -40. The bar is then set from
    // the offset the list really took, not from the one asked for. Setting it signals back into
    // this method, and the comparison ends that circle once both agree.
    m_list.ScrollTo(0, offset);
    if (auto *bar = GetDlgItemAs<QScrollBar>(kListScrollBar); bar && bar->value() != -m_list.offsetY)
        bar->setValue(-m_list.offsetY);
    update();
}

bool CArrangeItemPage::OnSetActive()
{
    if (CabinetConfig *config = WizardData())
        config->changed = true;
    UpdateWizardButtons();
    PrepareScene(true);
    e3d::IEngine3D &engine = WizardEngine();
    if (CabinetConfig *config = WizardData()) {
        // The recorded positions are kept and only the handles are renewed. A part whose model
        // fails to load stays in the record with a negative handle, which OnUndo has to allow for.
        for (const auto &part : config->placedParts) {
            part->objectHandle = LoadPartModel(part->modelPath, *m_scene, false, true);
            if (part->objectHandle < 0)
                continue;
            e3d::Vec3f high;
            engine.EngineGetBounds(part->objectHandle, 1, high);
            PlaceObject(part->objectHandle, part->position.x, high.y, part->position.y);
        }
    }
    SetFrontOrthoView();
    SetupWizardLights();
    OnCmdMsg(32773, nullptr); // the starting tool is pan
    return C3DPreviewPropertyPage::OnSetActive();
}

void CArrangeItemPage::PlaceObject(int handle, double x, double depth, double y)
{
    e3d::IEngine3D &engine = WizardEngine();
    e3d::Placement placement;
    engine.EngineGetPlacement(handle, placement);
    // In the engine the second axis is depth and the third is height, so the page's y goes into
    // the third place. The current placement is read first so that only the position changes.
    placement.position = {float(x), float(-depth), float(y)};
    engine.EnginePlaceModel(handle, placement);
}

bool CArrangeItemPage::DropTile(const CListedItem &tile, const QPoint &viewPoint)
{
    CabinetConfig *config = WizardData();
    if (!config || !m_scene)
        return false;
    e3d::IEngine3D &engine = WizardEngine();
    e3d::Vec3f point;
    engine.EngineWindowToWorld(float(viewPoint.x()), float(viewPoint.y()), point);
    config->changed = true;
    // FillParts stores the model under 0 and the configuration file under 1. The count test
    // matters because at() throws for a missing key.
    const QString model = tile.paths.count(0) ? tile.paths.at(0) : QString();
    const QString data = tile.paths.count(1) ? tile.paths.at(1) : QString();
    // Loading comes before the stacking step, so a model that cannot be loaded leaves no part in
    // the record.
    const int handle = LoadPartModel(model, *m_scene, false, true);
    if (handle < 0)
        return false;
    const std::array<double, 3> wdh = pieceSize(data);
    e3d::Vec3f low;
    e3d::Vec3f high;
    engine.EngineGetBounds(handle, 0, low);
    engine.EngineGetBounds(handle, 1, high);
    // The stacking plane is width by height, so depth is left out: a WDH of 600,450,720 gives the
    // size 600 by 720. Without WDH the same two extents come from the model's bounds.
    const CVector2d size = wdh[0] >= 0 ? CVector2d{wdh[0], wdh[2]} : CVector2d{high.x - low.x, high.z - low.z};
    const bool first = config->placedParts.empty();
    // Only the horizontal drop position is passed on; how high the tile was released has no
    // influence on where the part lands.
    const CVector2d at = PlaceDroppedPart(*config, size.x, point.x);
    PlaceObject(handle, at.x, wdh[0] >= 0 ? wdh[1] : high.y, at.y);
    auto part = std::make_unique<PlacedPart>();
    part->onFloor = at.y == 0.0 ? 1 : 0;
    part->freeTop = 1;
    part->objectHandle = handle;
    part->position = at;
    part->size = size;
    part->modelPath = model;
    part->dataPath = data;
    config->placedParts.push_back(std::move(part));
    // The first piece sets up the camera. After the front view is restored, the eye is moved to
    // the world height seen 30% down the view, row 90 of 300. Later pieces leave the camera alone,
    // so the user's own view is not lost.
    if (first) {
        SetFrontOrthoView();
        e3d::CameraView view;
        engine.EngineGetCamera(view);
        const QRect rect = ViewRect();
        e3d::Vec3f middle;
        engine.EngineWindowToWorld(float(rect.width()) * 0.5f, float(rect.height()) * 0.3f, middle);
        view.eye.z = middle.z;
        engine.EngineSetCamera(view);
    }
    engine.EngineRender();
    UpdateWizardButtons();
    return true;
}

void CArrangeItemPage::UpdateWizardButtons()
{
    const CabinetConfig *config = WizardData();
    PostWizardButtons(config && !config->placedParts.empty() ? unsigned(platform::ui::PSWIZB_NEXT) : 0u);
}

void CArrangeItemPage::OnUndo()
{
    CabinetConfig *config = WizardData();
    if (!config)
        return;
    const std::unique_ptr<PlacedPart> removed = RemoveLastPlacedPart(*config);
    if (!removed)
        return;
    // A negative handle means the model never loaded, so there is no scene object to delete.
    if (removed->objectHandle >= 0)
        WizardEngine().EngineDeleteGroup(removed->objectHandle);
    config->changed = true;
    UpdateWizardButtons();
}

void CArrangeItemPage::OnClear()
{
    const CabinetConfig *config = WizardData();
    // Going through OnUndo for each part keeps the scene and the record in step.
    while (config && !config->placedParts.empty())
        OnUndo();
    UpdateWizardButtons();
}

void CArrangeItemPage::paintEvent(QPaintEvent *event)
{
    C3DPreviewPropertyPage::paintEvent(event);
    QPainter painter(this);
    m_list.Paint(painter);
}

void CArrangeItemPage::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (m_scene && ViewRect().contains(point))
            BeginSceneDrag(*m_scene, point.x() - ViewRect().left(), point.y() - ViewRect().top());
        if (m_list.listRect.contains(point)) {
            SetTool(ToolNone);
            UpdateButtons();
            m_list.Select(point.x(), point.y());
            update();
            // The pointer refers to a tile that m_list owns, so the list must not be refilled
            // during a drag. It is null when no tile is selected; m_listDrag is still set then, so
            // that the release restores the cursor and the pan tool.
            m_draggedTile = m_list.selected();
            setCursor(LoadWizardCursor(kDragCursor));
            m_listDrag = true;
        }
    }
    C3DPreviewPropertyPage::mousePressEvent(event);
}

void CArrangeItemPage::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (m_listDrag) {
            unsetCursor();
            m_listDrag = false;
            SetTool(ToolPan);
            UpdateButtons();
            button(PanButton).setFocus();
        }
        if (m_scene && ViewRect().contains(point)) {
            if (!m_draggedTile) {
                EndSceneDrag(*m_scene);
            } else {
                // The drop point is made relative to the view: a release at (400, 124) with the
                // view at (272, 24) becomes (128, 100).
                DropTile(*m_draggedTile, point - ViewRect().topLeft());
            }
        }
        // Cleared wherever the button was released; otherwise the next drag inside the view would
        // end as another drop of this tile.
        m_draggedTile = nullptr;
    }
    C3DPreviewPropertyPage::mouseReleaseEvent(event);
}

void CArrangeItemPage::wheelEvent(QWheelEvent *event)
{
    const QWidget *frame = GetDlgItem(kListFrame);
    if (frame && frame->geometry().contains(event->position().toPoint())) {
        // Turning the wheel up moves the offset towards 0, for example from -40 to -20. The event
        // ends here, so the 3D view does not react to it as well.
        ScrollList(m_list.offsetY + (event->angleDelta().y() > 0 ? kScrollLine : -kScrollLine));
        event->accept();
        return;
    }
    C3DPreviewPropertyPage::wheelEvent(event);
}

} // namespace carvelle
