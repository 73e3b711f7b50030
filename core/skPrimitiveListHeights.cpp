// Heights at a point: floor levels, ceiling heights and the support on which
// beams, doors and parts stand. Every query walks from the tail, so the
// topmost object is met first.
#include "core/skPrimitiveList.h"

#include "core/LayerNumbers.h"
#include "core/ModelKinds.h"
#include "core/skPrimitive.h"
#include "core/SupportIndex.h"

namespace {

// Every point query here passes this tolerance to ContainsPoint; the rectangle queries go through
// CrossesRect and use none.
constexpr double kPointTolerance = 0.1;

} // namespace

namespace {

// The highest level among the visible live floors that meet the place.
template <typename List, typename Meets>
bool highestFloor(const List& list, Meets meets, double& level)
{
    // Only a placeholder: found lets the first match in whatever its level, so floors at -30 and
    // -10 give -10, not 0.
    double best = 0.0;
    bool found = false;
    list.FindLast([&](skPrimitive* o) {
        auto* floor = dynamic_cast<const IFloorLevelSource*>(o);
        if (floor && list.IsLive(o) && o->IsVisible() && ModelKind::IsOfKind(o, ModelKind::IdFloor) && meets(o) &&
            (!found || floor->GetFloorLevel() > best)) {
            best = floor->GetFloorLevel();
            found = true;
        }
        // Never ends the walk early, since a floor further down the list may still be higher.
        return false;
    });
    // Written even when no floor matched; the caller then gets 0.0 together with false.
    level = best;
    return found;
}

} // namespace

bool skPrimitiveList::GetFloorLevelAt(const skPoint& point, double& level) const
{
    return highestFloor(*this, [&](const skPrimitive* o) { return o->ContainsPoint(point, kPointTolerance); }, level);
}

bool skPrimitiveList::GetFloorLevelInRect(const skRect& rect, double& level) const
{
    return highestFloor(*this, [&](const skPrimitive* o) { return o->CrossesRect(rect); }, level);
}

// Returns the highest floor containing the point. index is that floor's 1-based number, counted
// from the tail over the live visible floors. With no match the result is null, index is -1 and
// level holds the -1e10 start value, which must not be used as a height.
skPrimitive* skPrimitiveList::FindTopFloorAt(const skPoint& point, double& level, int& index) const
{
    skPrimitive* top = nullptr;
    level = -1e10;
    index = -1;
    int number = 0;
    FindLast([&](skPrimitive* o) {
        auto* floor = dynamic_cast<const IFloorLevelSource*>(o);
        if (!floor || !IsLive(o) || !o->IsVisible() || !ModelKind::IsOfKind(o, ModelKind::IdFloor))
            return false;
        // Counted before the point is tested, so floors elsewhere take a number too: if the tail
        // floor misses the point and the next one contains it, index becomes 2.
        ++number;
        // The strict comparison leaves the topmost of several equally high floors as the winner.
        if (o->ContainsPoint(point, kPointTolerance) && floor->GetFloorLevel() > level) {
            top = o;
            level = floor->GetFloorLevel();
            index = number;
        }
        return false;
    });
    return top;
}

namespace {

// Finds the lowest of the visible live ceilings that meet the place. height and the colors are
// written only on success, so a caller's values survive a false result.
template <typename List, typename Meets>
bool lowestCeiling(const List& list, Meets meets, double& height, bool wantColors, std::int32_t& colorA,
                   std::int32_t& colorB, bool pointForm)
{
    auto* document = ModelServices::Document();
    auto* settings = dynamic_cast<const IPrimitiveListDocument*>(document);
    // Stands in for the height of each ceiling without an explicit one; it is 0.0 if the document
    // offers no settings.
    const double automatic = settings ? settings->GetDefaultCeilingHeight() : 0.0;
    const ICeilingHeightSource* winner = nullptr;
    double best = 0.0;
    list.FindLast([&](skPrimitive* o) {
        auto* ceiling = dynamic_cast<const ICeilingHeightSource*>(o);
        if (!ceiling || !list.IsLive(o) || !o->IsVisible() || !ModelKind::IsOfKind(o, ModelKind::IdCeiling) || !meets(o))
            return false;
        const double h = ceiling->IsHeightExplicit() ? ceiling->GetBottomHeight() : automatic;
        // An explicit 2400 beats an automatic 2500. On equal heights the ceiling met first, the
        // topmost, stays and also supplies the colors.
        if (!winner || h < best) {
            winner = ceiling;
            best = h;
        }
        return false;
    });
    if (!winner)
        return false;
    height = best;
    // The point form asks for color index 1 twice; the rectangle form asks for index 0 for colorA
    // and index 1 for colorB.
    if (wantColors) {
        colorA = winner->GetCeilingColorIndex(pointForm ? 1 : 0);
        colorB = winner->GetCeilingColorIndex(1);
    }
    return true;
}

} // namespace

bool skPrimitiveList::GetCeilingHeightAt(const skPoint& point, double& height, bool wantColors, std::int32_t& colorA,
                                         std::int32_t& colorB) const
{
    return lowestCeiling(*this, [&](const skPrimitive* o) { return o->ContainsPoint(point, kPointTolerance); }, height,
                         wantColors, colorA, colorB, true);
}

bool skPrimitiveList::GetCeilingHeightInRect(const skRect& rect, double& height, bool wantColors,
                                             std::int32_t& colorA, std::int32_t& colorB) const
{
    return lowestCeiling(*this, [&](const skPrimitive* o) { return o->CrossesRect(rect); }, height, wantColors, colorA,
                         colorB, false);
}

namespace {

// The support under a point: floors offer their level, parts their top.
// below: the variant for parts placed on parts (offers cut to the limit, ties win).
template <typename List>
bool support(const List& list, const skPoint& point, double& value, const skPrimitive* ignore, bool below,
             double limit)
{
    auto* application = dynamic_cast<const IPrimitiveListApplication*>(ModelServices::Application());
    // The application's switch is consulted only for the plain variant; below always takes parts
    // on the floor layer into account.
    const bool floorLayerIgnored = !below && application && application->GetPartsDisregardFloorLayer();
    // Starting at 0 means that a plain query is won only by something above 0. With below a tie is
    // enough, so a floor at exactly 0 wins there.
    double current = 0.0;
    const IPartQueries* part = nullptr;
    bool won = false;
    // With below and a limit of 700, a part top of 900 is offered as 700 and wins; a later part
    // with top 700 ties and replaces it. The visiting order therefore decides between equals.
    auto offer = [&](double height, const IPartQueries* candidate) {
        if (height > current || (below && height == current)) {
            current = height;
            part = candidate;
            won = true;
        }
    };
    auto visit = [&](skPrimitive* o) {
        if (!list.IsLive(o) || !o->IsVisible())
            return;
        // Parts count only when ignore is given; without it floors alone can support. The ignored
        // part is recognized by its ID, not by its address.
        if (auto* floor = dynamic_cast<const IFloorLevelSource*>(o);
            floor && ModelKind::IsOfKind(o, ModelKind::IdFloor) && o->ContainsPoint(point, kPointTolerance)) {
            // Passing no part clears an earlier winning part, so the floor's own level is
            // reported. The level goes in as it is; only part tops are cut to the limit.
            offer(floor->GetFloorLevel(), nullptr);
        } else if (auto* candidate = dynamic_cast<const IPartQueries*>(o);
                   candidate && ignore && ModelKind::IsOfKind(o, ModelKind::IdPart) &&
                   o->m_id.GetValue() != ignore->m_id.GetValue() && o->m_layer != kCeilingLayer &&
                   !(floorLayerIgnored && o->m_layer == kFloorLayer) && o->ContainsPoint(point, kPointTolerance)) {
            const double top = candidate->GetTopHeight();
            offer(below && top > limit ? limit : top, candidate);
        }
    };
    // The index merely proposes candidates. visit applies the same tests to them as in the full
    // walk, which is used when the list has no index.
    if (const SupportIndex* index = list.GetSupportIndex()) {
        for (skPrimitive* o : index->CandidatesAt(point))
            visit(o);
    } else {
        list.FindLast([&](skPrimitive* o) {
            visit(o);
            return false;
        });
    }
    // Parts compete by their top height, but the winner reports its surface height at this very
    // point. Without a winner value stays untouched.
    if (won)
        value = part ? part->GetSurfaceHeightAt(point) : current;
    return won;
}

} // namespace

bool skPrimitiveList::GetSupportHeightAt(const skPoint& point, double& height, const skPrimitive* ignore) const
{
    // support writes nothing when it fails, so this is the height a caller sees along with false.
    height = 0.0;
    return support(*this, point, height, ignore, false, 0.0);
}

// limit is both input and output: it goes in once by reference for the result and once by value as
// the cap. On false it keeps the caller's number.
bool skPrimitiveList::GetSupportHeightBelow(const skPoint& point, double& limit, const skPrimitive* ignore) const
{
    return support(*this, point, limit, ignore, true, limit);
}
