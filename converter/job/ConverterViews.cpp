// The published scene's viewpoints: the engine's stored views, an overall view from the
// model's size and a bird's-eye view per floor with outer walls, each a camera and a camera
// node with the floor the viewer shows.
#include "converter/job/Converter.h"

#include "platform/text/CodePage.h"

using namespace platform::engine3d;

namespace {

const QString kCurrentView = QStringLiteral("現在の視点");
// The name is matched exactly when the bird's-eye views look for their source, and the same text
// is in the exterior list below, so the stored view also appears under its own name as an exterior
// one.
const QString kFromAbove = QStringLiteral("真上から");

// Names are compared whole, degree signs and characters included, so a stored view spelled
// otherwise counts as interior and is shown with floor 5.
const QStringList& exteriorViewNames()
{
    static const QStringList names = {
        QStringLiteral("真上から"),       QStringLiteral("真上"),           QStringLiteral("正面から20°"),
        QStringLiteral("背面から20°"),    QStringLiteral("左側から20°"),    QStringLiteral("右側から20°"),
        QStringLiteral("正面から40度"),   QStringLiteral("左側から40度"),   QStringLiteral("右側から40度"),
        QStringLiteral("斜め左から40度"), QStringLiteral("斜め右から40度"), QStringLiteral("斜め左から45°"),
        QStringLiteral("斜め右から45°"),  QStringLiteral("東側から"),       QStringLiteral("西側から"),
        QStringLiteral("南側から"),       QStringLiteral("北側から")};
    return names;
}

// Copies only what the engine's view holds. The index, the exterior flag and the shown floor keep
// the record's defaults, so the caller sets them.
ViewRecord recordOf(const QString& name, const CameraView& view)
{
    ViewRecord r;
    r.name = name;
    r.eye = C3DVector(view.eye.x, view.eye.y, view.eye.z);
    r.direction = C3DVector(view.direction.x, view.direction.y, view.direction.z);
    r.viewAngle = view.viewAngle;
    r.values[0] = view.twist;
    r.values[1] = view.distance;
    return r;
}

}  // namespace

// Goes through list 0 and then list 1, handing each view to `visit` until it returns true. The
// result tells whether a visitor stopped the walk, which the callers use as "found".
bool Converter::walkViews(const std::function<bool(const std::string&, const CameraView&)>& visit)
{
    for (int list : {0, 1}) {
        std::string name;
        // A negative index ends a list; the engine fills `name` along with each index.
        for (int index = m_engine.EngineFirstView(list, name); index >= 0; index = m_engine.EngineNextView(list, name)) {
            CameraView view;
            m_engine.EngineGetView(list, index, view);
            // Stored before the visitor runs, so after a stopped walk m_lastView is the view that
            // stopped it, and after a full walk the last view of the last list that has any.
            m_lastView = view;
            m_haveLastView = true;
            if (visit(name, view))
                return true;
        }
    }
    return false;
}

// Picks the floor number for exterior views by product. For product 4 it is one less than
// `highest`, so 3 gives 2, while 0 gives 5 instead of -1.
int Converter::shownFloorByProduct(int highest) const
{
    switch (m_app.productIndex) {
    case 2:
    case 3:
        return 2;
    case 4:
        return highest == 0 ? 5 : highest - 1;
    default:
        return 5;
    }
}

// Builds the list in a fixed order: the current view twice, the overall view, the bird's-eye
// views, then the remaining stored views. It walks the engine's views three times, and the last
// walk also leaves m_lastView set for AddQuickShareCameras.
void Converter::BuildViewList(std::vector<ViewRecord>& views, const Vec3f& min, const Vec3f& max,
                              const C3DVector& centre, int floorMask, int highest)
{
    // The index is the list's size at the time of adding, so indices stay unique as long as
    // records are only added.
    const auto append = [&views](ViewRecord record) {
        record.index = int(views.size());
        views.push_back(record);
    };
    // The walk stops at the first current view, which gives two records with the same camera data,
    // the first as the default camera. Without such a view neither is added.
    walkViews([&](const std::string& name, const CameraView& view) {
        if (QString::fromStdString(name) != kCurrentView)
            return false;
        append(recordOf(QStringLiteral("DefaultCamera"), view));
        append(recordOf(kCurrentView, view));
        return true;
    });

    ViewRecord overall;
    overall.name = QStringLiteral("全体表示");
    // The eye stands a quarter of the width to the side, one full depth in front and half the
    // height above the centre. A model of 8 x 10 x 6 centred on the origin gives (2, -10, 3), and
    // the direction below points back towards the model.
    overall.eye = C3DVector(centre.GetX() + 0.25f * (max.x - min.x), centre.GetY() - 1.0f * (max.y - min.y),
                            centre.GetZ() + 0.5f * (max.z - min.z));
    overall.direction = C3DVector(-0.3f, 0.9f, -0.1f);
    overall.viewAngle = 60;
    overall.exterior = 1;
    overall.shownFloor = shownFloorByProduct(highest);
    // Taken before the insertion, so index and position can differ: with two records present the
    // overall view has index 2 but goes to position 1, and the current view keeps index 1 at
    // position 2. Camera names and the camera lookup go by index, not by position.
    overall.index = int(views.size());
    // For these two application types the overall view comes right after the first record. An
    // empty list takes the other branch, as there is nothing to follow.
    const bool inserted = (m_app.applicationType == 0 || m_app.applicationType == 3) && views.size() >= 1;
    if (inserted)
        views.insert(views.begin() + std::min<std::ptrdiff_t>(1, std::ptrdiff_t(views.size())), overall);
    else
        views.push_back(overall);

    // The bird's-eye views take the view from above, else the last view read, else the
    // overall view's data.
    m_haveLastView = false;
    CameraView above;
    // `above` is overwritten by each view on the way and holds the wanted one only when the walk
    // was stopped, hence the test of `found` before it is used.
    const bool found = walkViews([&](const std::string& name, const CameraView& view) {
        above = view;
        return QString::fromStdString(name) == kFromAbove;
    });
    // The overall view's data serves only when neither list holds a view. The name, floor and
    // index are replaced for each floor below.
    ViewRecord birdsEye = found || m_haveLastView ? recordOf({}, found ? above : m_lastView) : overall;
    // Each floor has its own bit in floorMask, lowest floor first.
    static const std::pair<int, const char*> floors[] = {
        {1, "地下　鳥瞰図"}, {2, "1階　鳥瞰図"}, {4, "2階　鳥瞰図"}, {8, "3階　鳥瞰図"}, {16, "4階　鳥瞰図"}};
    int shown = 0;
    for (const auto& [bit, name] : floors) {
        if (floorMask & bit) {
            birdsEye.name = QString::fromUtf8(name);
            birdsEye.exterior = 1;
            birdsEye.shownFloor = shown;
            append(birdsEye);
        }
        // Counts floors that are absent too, so the number follows the bit's place: a mask of 6
        // yields two views, with shown floors 1 and 2.
        ++shown;
    }

    // Adds the named views that are left. The visitor returns false throughout so that both lists
    // are read to the end.
    walkViews([&](const std::string& name, const CameraView& view) {
        const QString text = QString::fromStdString(name);
        if (text == kCurrentView || text.isEmpty())
            return false;
        ViewRecord record = recordOf(text, view);
        const bool exterior = exteriorViewNames().contains(text);
        record.exterior = exterior ? 1 : 0;
        record.shownFloor = exterior ? shownFloorByProduct(highest) : 5;
        append(record);
        return false;
    });
}

// Finds the level interval that holds the height; the lower bound belongs to the floor, the upper
// one to the next. With levels 0, 300 and 600, a height of 300 gives 1 and 700 gives 2, the last
// floor. Without levels the result is 5.
int Converter::floorOfHeight(float z) const
{
    const std::map<int, double> levels = m_app.GetFloorLevels();
    if (levels.empty())
        return 5;
    for (int i = 0; levels.count(i) && levels.count(i + 1); ++i)
        if (levels.at(i) <= z && z < levels.at(i + 1))
            return i;
    return int(levels.size()) - 1;
}

// Creates the camera as well as its node, and records the camera under the view's index. It must
// run before AddCameraNode for the same index, which only looks the camera up.
int Converter::AddViewCamera(korvath::Scene& scene, const ViewRecord& view, korvath::Node* parent)
{
    const std::string name = platform::text::toAnsi(view.name).toStdString();
    auto* camera = scene.AddCamera(new korvath::Camera(QStringLiteral("cameraShape%1").arg(view.index).toStdString(), name));
    camera->SetFieldOfView(view.viewAngle);
    camera->SetNearClip(1.0f);
    camera->SetFarClip(10000.0f);
    auto* node = new korvath::Node(QStringLiteral("camera%1").arg(view.index).toStdString(), name);
    node->SetMatrix(CameraAxesMatrix(-view.direction, C3DVector(view.eye.GetX(), view.eye.GetY(), view.eye.GetZ(), 1)));
    node->SetItem(camera);
    node->SetAttribute(kShowFloorNo, korvath::Extra(std::int32_t(view.shownFloor)));
    node->SetAttribute(kInteriorFlag, korvath::Extra(view.exterior == 0));
    // Views outside the preset names also carry the floor their eye stands on, worked out from its
    // height.
    if (!presetViewNames.contains(view.name))
        node->SetAttribute(kFloorNo, korvath::Extra(std::int32_t(floorOfHeight(view.eye.GetZ()))));
    if (parent)
        parent->AddChild(node);
    else
        scene.AddNode(node);
    viewCameras[view.index] = camera;
    return 0;
}

// Adds a further node for a camera that AddViewCamera made earlier under the same index. When
// there is none, the node is added without a camera.
int Converter::AddCameraNode(korvath::Scene& scene, const ViewRecord& view, korvath::Node* parent)
{
    const std::string name = platform::text::toAnsi(view.name).toStdString();
    auto* node = new korvath::Node(QStringLiteral("camera%1").arg(view.index).toStdString(), name);
    node->SetMatrix(CameraAxesMatrix(view.direction, C3DVector(view.eye.GetX(), view.eye.GetY(), view.eye.GetZ(), 1)));
    const auto camera = viewCameras.find(view.index);
    node->SetItem(camera == viewCameras.end() ? nullptr : camera->second);
    node->SetAttribute(kShowFloorNo, korvath::Extra(std::int32_t(view.shownFloor)));
    node->SetAttribute(kInteriorFlag, korvath::Extra(view.exterior == 0));
    if (parent)
        parent->AddChild(node);
    else
        scene.AddNode(node);
    return 0;
}

// Adds up to two nodes that reuse the cameras with indices 0 and 1. Eyes are moved by `centre` so
// that they are relative to the model's centre; directions need no shift.
void Converter::AddQuickShareCameras(korvath::Scene& scene, const C3DVector& centre)
{
    // The last view read while the list was built; the overall view's place when none was.
    ViewRecord first;
    first.name = QStringLiteral("DefaultCamera");
    first.index = 0;
    first.exterior = 1;
    // Must be read before the walk below, which overwrites m_lastView.
    if (m_haveLastView) {
        const ViewRecord last = recordOf({}, m_lastView);
        first.eye = last.eye - centre;
        first.direction = last.direction;
    }
    AddCameraNode(scene, first, nullptr);
    // The overall view takes the current view's data here; without a current view only the first
    // node is added.
    walkViews([&](const std::string& name, const CameraView& view) {
        if (QString::fromStdString(name) != kCurrentView)
            return false;
        ViewRecord overall = recordOf(QStringLiteral("全体表示"), view);
        overall.index = 1;
        overall.exterior = 1;
        overall.eye = overall.eye - centre;
        AddCameraNode(scene, overall, nullptr);
        return true;
    });
}
