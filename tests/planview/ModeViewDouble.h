// A plan view for the mode tests that needs no window: a fixed client size and
// transform (scale 10, so a pixel is 10 mm and the client centre the model
// origin), a scripted cursor and modifier keys, scripted answers to the
// position and size questions, and counters of beeps and redraws.
#pragma once

#include "core/skPrimitiveList.h"
#include "planview/ViewTransform.h"
#include "planview/modes/ModeView.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/LibraryResources.h"

#include <QFileInfo>

#include <deque>
#include <memory>
#include <optional>

namespace plantest {

// The live objects of a class in a list, in list order.
template <class T>
std::vector<T*> LiveOf(const skPrimitiveList& list)
{
    std::vector<T*> out;
    for (skPrimitive* o : list.GetAliveMembers())
        if (auto* object = dynamic_cast<T*>(o))
            out.push_back(object);
    return out;
}

// The built resource library as the text and template source for a test's scope.
class ResourceScope
{
public:
    ResourceScope()
    {
        if (!QFileInfo::exists(QStringLiteral(TESSARO_BIN_DIR "/libRes.so")))
            return;
        library = platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR));
        source = std::make_unique<platform::ui::LibraryResources>(*library);
        previous = platform::ui::setResourceSource(source.get());
    }
    ~ResourceScope()
    {
        if (source)
            platform::ui::setResourceSource(previous);
    }
    bool Loaded() const { return source != nullptr; }

private:
    std::unique_ptr<platform::resource::ResourceLibrary> library;
    std::unique_ptr<platform::ui::LibraryResources> source;
    platform::ui::ResourceSource* previous = nullptr;
};

class ScriptedModeView : public IModeView
{
public:
    explicit ScriptedModeView(CCorbelDoc* document) : document(document) { transform.scale = 10.0; }

    CCorbelDoc* GetModeDocument() const override { return document; }
    const ::ViewTransform& GetModeTransform() const override { return transform; }
    skPoint ClientToModel(int x, int y) const override
    {
        return {(x - width / 2) * transform.scale + transform.originX,
                (height / 2 - y) * transform.scale + transform.originY};
    }
    void GetCursorClientPos(int& x, int& y) const override { x = cursorX, y = cursorY; }
    bool IsShiftDown() const override { return shift; }
    bool IsCtrlDown() const override { return ctrl; }
    bool IsAltDown() const override { return alt; }
    GridSettings GetModeGrid() const override { return grid; }
    void RedrawModeFeedback() override { ++feedbackRedraws; }
    void InvalidateModel(const skRect&) override { ++invalidations; }
    void RedrawWholePlan() override { ++planRedraws; }
    void DrawNewObject(skPrimitive& object) override { drawnObjects.push_back(&object); }
    void ZoomToDrawing() override { ++zooms; }
    void Beep() override { ++beeps; }
    bool AskPosition(const QString& caption, skPoint& point) override
    {
        captions.push_back(caption);
        asked.push_back(point);
        if (positions.empty() || !positions.front()) {
            if (!positions.empty())
                positions.pop_front();
            return false;
        }
        point = *positions.front();
        positions.pop_front();
        return true;
    }
    bool AskRectangleSize(RectangleSize& size) override
    {
        shownSizes.push_back(size);
        if (!sizeAnswer)
            return false;
        size = *sizeAnswer;
        return true;
    }

    bool AskMoveOffset(skPoint& offset) override
    {
        if (!moveAnswer)
            return false;
        offset = *moveAnswer;
        return true;
    }
    std::unique_ptr<platform::gdi::DeviceContext> GetPreparedDC() const override
    {
        auto dc = std::make_unique<platform::gdi::RecordingDC>();
        dc->SetMapMode(platform::gdi::MM_ANISOTROPIC);
        dc->SetViewportOrg(width / 2, height / 2);
        dc->SetViewportExt(1, -1);
        dc->SetWindowExt(1, 1);
        return dc;
    }
    void TrackContextMenu(unsigned menuId, const std::vector<unsigned>& removedItems, int, int) override
    {
        menus.push_back(menuId);
        removedMenuItems = removedItems;
    }
    void PostModeCommand(unsigned id) override { commands.push_back(id); }

    // The client pixel of a model point (exact for multiples of the scale).
    int X(double modelX) const { return int((modelX - transform.originX) / transform.scale) + width / 2; }
    int Y(double modelY) const { return height / 2 - int((modelY - transform.originY) / transform.scale); }

    CCorbelDoc* document;
    planview::ViewTransform transform;
    int width = 2000;
    int height = 2000;
    int cursorX = 0;
    int cursorY = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    GridSettings grid{1000.0, 0.0, 0.0, 0, 2, 0};
    // Answers of the position dialog in order; an empty entry cancels.
    std::deque<std::optional<skPoint>> positions;
    std::optional<RectangleSize> sizeAnswer;
    std::optional<skPoint> moveAnswer;
    std::vector<unsigned> menus;
    std::vector<unsigned> removedMenuItems;
    std::vector<unsigned> commands;
    std::vector<QString> captions;
    std::vector<skPoint> asked;
    std::vector<RectangleSize> shownSizes;
    int beeps = 0;
    int feedbackRedraws = 0;
    int invalidations = 0;
    int planRedraws = 0;
    std::vector<skPrimitive*> drawnObjects;
    int zooms = 0;
};

} // namespace plantest
