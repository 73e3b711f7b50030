/*
 * Keeps the drawing frame as a list of objects at the layout scale and works out where frame and
 * paper lie on the plan at the drawing scale. SetScale fills the list from the plan, and the
 * placing methods measure it afresh through GetFrameCenter or GetFrameRectAtScale before they move
 * the paper's origin or the objects. Both stored forms are read into a separate list, which
 * AdoptFrame then puts in place of the current one.
 */
#include "document/skPaper.h"

#include "core/persist/CCompoundStorage.h"
#include "core/skData.h"
#include "core/skGroup.h"
#include "core/skPrimitive.h"
#include "core/skPrimitiveList.h"
#include "document/DocumentMessages.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"
#include "platform/storage/Stream.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kFrameVersion = 10.0;
constexpr double kFirstVersionWithOffsets = 2.0;
constexpr double kTinyScale = 1e-9;

// The scale is a divisor in SetScale and StoreFrameOffset, so values near zero are refused. NaN
// fails the comparison too, while a negative scale passes.
bool usable(double scale) { return std::fabs(scale) >= kTinyScale; }

// The centre stays where it is: with k 0.5 and c (100, 50), the point (0, 0) goes to (50, 25).
skPoint scaledAbout(const skPoint& p, const skPoint& c, double k)
{
    return {c.x + k * (p.x - c.x), c.y + k * (p.y - c.y)};
}

} // namespace

skPaper::skPaper() : m_frame(std::make_unique<skPrimitiveList>()) {}

// ClearFrame needs a list to work on, so m_frame must not be null here; LoadFrameBytes therefore
// gives a new list to the paper whose frame it has taken.
skPaper::~skPaper() { ClearFrame(); }

void skPaper::SetDefaultSheet()
{
    m_paperType = 9;
    m_portrait = 0;
    m_marginLeft = m_marginTop = m_marginRight = m_marginBottom = 10.0;
    m_width = 297.0;
    m_height = 210.0;
}

void skPaper::ClearFrame()
{
    m_frame->DeleteAll();
    m_frame->SetSteps(0);
}

bool skPaper::HasFrame() const
{
    skPoint centre;
    return GetFrameCenter(centre) > 0;
}

// With a count of 0 the centre is left untouched, so callers must test the count before they use
// it.
int skPaper::GetFrameCenter(skPoint& centre) const
{
    skRect extent;
    const int count = m_frame->GetExtent(extent, false);
    if (count > 0)
        centre = extent.Center();
    return count;
}

// At scale 50 and layout scale 100, k is 0.5, and an extent from 0 to 200 becomes 50 to 150. The
// rectangle is not written when 0 is returned.
int skPaper::GetFrameRectAtScale(double scale, skRect& rect) const
{
    skRect extent;
    const int count = m_frame->GetExtent(extent, false);
    if (count == 0 || !usable(scale) || m_layoutScale == 0.0)
        return 0;
    const double k = scale / m_layoutScale;
    const skPoint c = extent.Center();
    const skPoint a = scaledAbout({extent.x1, extent.y1}, c, k);
    const skPoint b = scaledAbout({extent.x2, extent.y2}, c, k);
    rect = skRect(a.x, a.y, b.x, b.y);
    return count;
}

// Stores the distance from the paper's origin to the frame's first corner in layout-scale units,
// so that it holds for another drawing scale. A corner 500 from the origin at scale 50 gives 500 *
// 100 / 50 = 1000; PlaceAt multiplies by scale / layout scale to get 500 back. Without a frame the
// old offset stays.
void skPaper::StoreFrameOffset(double scale)
{
    skRect r;
    if (!usable(scale) || GetFrameRectAtScale(scale, r) == 0)
        return;
    m_frameOffsetX = (r.x1 - m_originX) * m_layoutScale / scale;
    m_frameOffsetY = (r.y1 - m_originY) * m_layoutScale / scale;
}

void skPaper::GetPaperRect(double scale, skRect& rect) const
{
    // The top edge is passed first and the origin's edge last, so code comparing edges has to
    // normalise the rectangle, as KeepFrameOnPaper does.
    rect = skRect(m_originX, m_originY + m_height * scale, m_originX + m_width * scale, m_originY);
}

void skPaper::GetPaperCenter(double scale, skPoint& centre) const
{
    skRect r;
    GetPaperRect(scale, r);
    centre = r.Center();
}

skPoint skPaper::PrintableCentreOffset() const
{
    // Unequal margins shift the centre: a width of 297 with margins of 20 left and 10 right gives
    // 20 + 267 / 2 = 153.5, not 148.5.
    return {m_marginLeft + (m_width - m_marginLeft - m_marginRight) / 2.0,
            m_marginBottom + (m_height - m_marginTop - m_marginBottom) / 2.0};
}

void skPaper::CenterAt(double scale, const skPoint& point)
{
    // The offset is in paper millimetres and must be multiplied by the scale: 148.5 at scale 50
    // puts the origin 7425 to the left of the point.
    const skPoint off = PrintableCentreOffset();
    m_originX = point.x - off.x * scale;
    m_originY = point.y - off.y * scale;
}

int skPaper::CenterOnFrame(double scale)
{
    skPoint c;
    if (!usable(scale) || GetFrameCenter(c) == 0)
        return 0;
    CenterAt(scale, c);
    return 1;
}

int skPaper::MoveFrameTo(double scale, const skPoint& point)
{
    skPoint c;
    if (!usable(scale) || GetFrameCenter(c) == 0)
        return 0;
    // The centre was measured before the loop, so every live object moves by the same distance and
    // the frame keeps its shape.
    m_frame->ForEach([&](skPrimitive* object) {
        if (m_frame->IsLive(object))
            object->MoveBy(point.x - c.x, point.y - c.y);
    });
    // The paper goes with the frame: the frame is shown scaled about its centre, so the printable
    // area centred on the new centre surrounds what the frame surrounds on the plan.
    CenterAt(scale, point);
    return 1;
}

int skPaper::KeepFrameOnPaper(double scale)
{
    constexpr double kSlack = 1.0; // plan millimetres
    skRect frame, paper;
    if (GetFrameRectAtScale(scale, frame) == 0)
        return 0;
    frame.Normalize();
    GetPaperRect(scale, paper);
    paper.Normalize();
    // A frame that overlaps the paper's edge by up to the slack counts as lying on it. One larger
    // than the paper can't pass this test, so it is centred again, with 1 returned, on each call.
    if (frame.x1 >= paper.x1 - kSlack && frame.y1 >= paper.y1 - kSlack && frame.x2 <= paper.x2 + kSlack
        && frame.y2 <= paper.y2 + kSlack)
        return 0;
    return CenterOnFrame(scale);
}

void skPaper::CenterInRect(double width, double height, double left, double bottom, double scale)
{
    if (!usable(scale))
        return;
    // Only the given rectangle decides the position, so this works for a paper without a frame.
    const skPoint off = PrintableCentreOffset();
    m_originX = left + width / 2.0 - off.x * scale;
    m_originY = bottom + height / 2.0 - off.y * scale;
}

int skPaper::SetScale(const skPrimitiveList& list, double scale)
{
    if (!usable(scale))
        return 0;
    std::vector<skPrimitive*> frame;
    for (skPrimitive* object : list.GetAliveMembers())
        if (object->m_layer == kFrameLayer)
            frame.push_back(object);
    // When the list has no frame objects, the frame already held is kept and only its offset is
    // computed again below.
    if (!frame.empty()) {
        ClearFrame();
        m_layoutScale = kLayoutScale;
        skRect bounds;
        int joined = 0;
        for (skPrimitive* object : frame) {
            skPrimitiveList::JoinObjectRect(bounds, object, object->m_bounds, joined);
            skPrimitive* copy = object->Clone();
            // A group's copy gathers its members in the list it joins, never in the plan.
            if (auto* group = dynamic_cast<skGroup*>(copy))
                group->m_list = m_frame.get();
            copy->ResetLife(*m_frame);
            m_frame->AddTailObject(copy);
        }
        // The centre comes from the bounds of the originals on the plan, so the copies grow or
        // shrink around the place where the frame was drawn.
        const skPoint centre = bounds.Center();
        m_frame->ForEach([&](skPrimitive* object) {
            // Objects that belong to a group are passed over unless they are groups themselves.
            // For a plan at scale 50 the factor is 100 / 50 = 2, which the display factor of 50 /
            // 100 undoes.
            if (object->m_group == 0 || skPrimitiveList::IsA(object, "skGroup")) {
                object->ScaleAtEx(kLayoutScale / scale, centre, 0);
                object->OnScaleChanged();
            }
        });
    }
    StoreFrameOffset(scale);
    return int(frame.size());
}

bool skPaper::LoadSaveOle(CCompoundStorage& storage, bool save)
{
    if (!skData::EnterStorage(storage, u"Paper", save))
        return true;
    const auto stream = skData::OpenStream(storage, u"Paper", save);
    bool ok = true;
    if (stream && save) {
        m_frame->DeselectAll(nullptr);
        storage.WriteText(*stream, kSignature);
        stream->WriteDouble(kFrameVersion);
        stream->WriteInt32(0);
        stream->WriteDouble(m_frameOffsetX);
        stream->WriteDouble(m_frameOffsetY);
        // The two zeros fill places that the reader reads and drops; they must stay as long as it
        // expects four numbers after the reserved word.
        stream->WriteDouble(0.0);
        stream->WriteDouble(0.0);
        m_frame->LoadSaveOle(storage, true, -1);
    } else if (stream) {
        QString signature;
        double version = 0.0;
        std::int32_t reserved = 0;
        // The reads run left to right and stop at the first failure. Only a failure here reports a
        // message; a later one just returns false, and LoadFrameBytes then reports if no message
        // is set.
        if (!storage.ReadText(*stream, signature) || signature != kSignature || !stream->ReadDouble(version)
            || !stream->ReadInt32(reserved)) {
            DocumentMessages::Report(DocumentMessages::NotFrameFile);
            ok = false;
        } else {
            double x = 0.0, y = 0.0, unused = 0.0;
            if (version >= kFirstVersionWithOffsets)
                ok = stream->ReadDouble(x) && stream->ReadDouble(y) && stream->ReadDouble(unused)
                     && stream->ReadDouble(unused);
            // The frame is read aside and replaces the paper's only when it was read whole.
            auto frame = std::make_unique<skPrimitiveList>();
            if (ok && frame->LoadSaveOle(storage, false, -1))
                AdoptFrame(std::move(frame), x, y);
            else
                ok = false;
        }
    }
    // Failed reads come through here too, so the storage that was entered is left on every path; a
    // return added above would skip that.
    skData::CommitAndLeave(storage);
    return ok;
}

void skPaper::SerializeFrame(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_frame->DeselectAll(nullptr);
        ar << kSignature << kFrameVersion << std::int32_t(0) << m_frameOffsetX << m_frameOffsetY << 0.0 << 0.0;
        m_frame->Serialize(ar);
        return;
    }
    QString signature;
    double version = 0.0;
    std::int32_t reserved = 0;
    ar >> signature;
    // The signature is checked before anything else is read, and the throw comes before the
    // current frame is touched.
    if (signature != kSignature) {
        DocumentMessages::Report(DocumentMessages::NotFrameFile);
        throw CArchiveException(CArchiveException::badClass);
    }
    ar >> version >> reserved;
    double x = 0.0, y = 0.0, unused = 0.0;
    if (version >= kFirstVersionWithOffsets)
        ar >> x >> y >> unused >> unused;
    // If reading the list throws, only this separate list is lost. Versions below 2.0 have no
    // offsets, and both stay 0.
    auto frame = std::make_unique<skPrimitiveList>();
    frame->Serialize(ar);
    AdoptFrame(std::move(frame), x, y);
}

void skPaper::AdoptFrame(std::unique_ptr<skPrimitiveList> frame, double offsetX, double offsetY)
{
    // The old objects are deleted while their list still exists, since the next assignment
    // destroys it. The layout scale is not changed here.
    ClearFrame();
    m_frame = std::move(frame);
    m_frame->ResetAllLives();
    m_frame->DeselectAll(nullptr);
    m_frameOffsetX = offsetX;
    m_frameOffsetY = offsetY;
}
