// What the 3D window asks of the document: the camera it closed with, the
// interior view of the drawing and the ceiling layer's display.
#include "document/CCorbelDoc.h"

#include "core/LayerNumbers.h"
#include "platform/ui/Strings.h"

#include <cmath>

namespace {

constexpr unsigned kIdsInteriorView = 35806; // "内観"
constexpr double kInteriorEyeHeight = 1500.0;
constexpr double kInteriorMaxOffset = 3000.0;

} // namespace

bool CCorbelDoc::GetSavedCamera(sk3DViewPoint& camera) const
{
    // Until a camera has been stored the caller's view point stays untouched, so it must test the
    // result before using it.
    if (!m_bLast3DViewSaved)
        return false;
    camera = m_Last3DViewPoint;
    return true;
}

void CCorbelDoc::SetSavedCamera(const sk3DViewPoint& camera)
{
    m_Last3DViewPoint = camera;
    m_bLast3DViewSaved = true;
}

bool CCorbelDoc::MakeInteriorViewPoint(sk3DViewPoint& camera) const
{
    skRect extent;
    // An empty drawing discards whatever the call left in the rectangle and goes on with a default
    // one, so a view point is still made.
    if (m_state->m_pPrimitiveList->GetExtent(extent, false) <= 0)
        extent = skRect();
    const skPoint centre = extent.Center();
    const double half = std::fabs(extent.Width()) / 2.0;
    camera.Name = platform::ui::LoadString(kIdsInteriorView);
    // The eye stands left of the centre and looks along +x through it: a plan 4000 wide gives half
    // 2000 and an eye 1000 left, while one 10000 wide is capped at 3000 left.
    camera.Eye = {half > kInteriorMaxOffset ? centre.x - kInteriorMaxOffset : centre.x - half / 2.0, centre.y,
                  kInteriorEyeHeight};
    camera.Direction = {1.0, 0.0, 0.0};
    camera.ViewAngle = 80.0;
    camera.Distance = 3000.0;
    return true;
}

bool CCorbelDoc::GetPaperCentre(double& x, double& y) const
{
    skPoint centre;
    m_state->m_Paper.GetPaperCenter(m_state->m_dScale, centre);
    x = centre.x, y = centre.y;
    return true;
}

bool CCorbelDoc::IsCeilingShown() const
{
    const skLayer* layer = GetLayer(kCeilingLayer);
    return layer && layer->IsDisplayed();
}

void CCorbelDoc::SetCeilingShown(bool on)
{
    // Only the layer's flag changes here; no view is refreshed and the document is not marked
    // modified. Without a ceiling layer nothing happens.
    if (skLayer* layer = GetLayer(kCeilingLayer))
        layer->m_visible = on ? 1 : 0;
}
