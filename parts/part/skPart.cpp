// The placed part's construction, copies, placement transform and kind.
#include "parts/part/PrimitiveArrays.h"
#include "parts/part/skPart.h"

#include "parts/master/skPartMaster.h"
#include "platform/text/NumberParse.h"

#include <cmath>
#include <tuple>
#include <utility>
#include <numbers>

// Builds, copies and clears a placed part, and turns its position, angle and plan scales into the
// matrix that carries its master's coordinates into the plan. The part points at its master
// without owning it, so copies share one master, and GetMaster answers null while no document is
// open. PlacementTransform computes the matrix afresh, while m_transform is a stored result that
// stays as it was after a change of position, angle or scale until UpdateTransform runs.
TESSARO_IMPLEMENT_SERIAL(skPart, skPrimitive, VERSIONABLE_SCHEMA | 25)

skPart::skPart() { m_attrDisp.ResetToDefaults(-1); }

// Does not set the position, the master index or m_transform. The caller sets the position and
// then calls UpdateTransform before the stored matrix is used.
skPart::skPart(skPartMaster* master, std::int32_t reverse, std::int32_t layer, skPrimitive* owner, double angle,
               double bottomHeight)
    : skMappedPrimitive(layer, 0), m_angle(angle), m_bottomHeight(bottomHeight), m_reverse(reverse), m_pMaster(master)
{
    (void)owner; // parts belong to no owner of their own; the base keeps the group
    m_attrDisp.ResetToDefaults(layer);
    if (!master)
        return;
    QString price = master->Price;
    // Thousands separators go before parsing, so a catalogue text of "12,500" is read from
    // "12500".
    price.remove(u',');
    m_price = platform::text::toDouble(price);
    m_extData = master->Data;
}

// The stored matrix and the solid-area values come over as they stand, together with the valid
// flag; nothing is computed again here.
skPart::skPart(const skPart& source)
    : skMappedPrimitive(source), IPartQueries(), IPartMasterUser(), IRepairPart(), m_masterIndex(source.m_masterIndex), m_position(source.m_position),
      m_angle(source.m_angle), m_bottomHeight(source.m_bottomHeight), m_reverse(source.m_reverse),
      m_attribText(source.m_attribText), m_watt(source.m_watt), m_price(source.m_price),
      m_currentStorage(source.m_currentStorage), m_acquisitionPrice(source.m_acquisitionPrice),
      m_acquisitionYear(source.m_acquisitionYear), m_acquisitionMonth(source.m_acquisitionMonth),
      m_acquisitionDay(source.m_acquisitionDay), m_depreciationMethod(source.m_depreciationMethod),
      m_usefulLife(source.m_usefulLife), m_residualPercent(source.m_residualPercent),
      m_leaseMonths(source.m_leaseMonths), m_leaseRate(source.m_leaseRate),
      m_leaseInterestRate(source.m_leaseInterestRate), m_widthScale(source.m_widthScale),
      m_depthScale(source.m_depthScale), m_heightScale(source.m_heightScale), m_dispText1(source.m_dispText1),
      m_dispText2(source.m_dispText2), m_tableNumber(source.m_tableNumber), m_color(source.m_color),
      m_attrDisp(source.m_attrDisp), m_transform(source.m_transform), m_pMaster(source.m_pMaster),
      m_autoHeight(source.m_autoHeight), m_dispPartsString(source.m_dispPartsString),
      m_managementID(source.m_managementID), m_extData(source.m_extData), m_modelState(source.m_modelState),
      m_solidAreaBase(source.m_solidAreaBase), m_solidArea(source.m_solidArea),
      m_solidAreaValid(source.m_solidAreaValid)
{
}

skPart::~skPart() { ClearChildren(); }

skPrimitive* skPart::Clone() const { return new skPart(*this); }

skPartMaster* skPart::GetMaster() const { return ModelServices::Document() ? m_pMaster : nullptr; }

void skPart::ClearChildren() { m_children.clear(); }

void skPart::ClearDerived()
{
    m_solidAreaBase = 0.0;
    m_solidArea = 0.0;
    m_solidAreaValid = 0;
    // With a zero state Build3DInGroup draws no footprint until PlaceModel has set the state
    // again.
    m_modelState = 0;
}

void skPart::UpdateTransform() { m_transform = PlacementTransform(); }

skMatrix2D skPart::PlacementTransform() const
{
    // The order is scale, turn, move. With a width scale of 2 and an angle of 90, the master's
    // point (1, 0) becomes (2, 0), then (0, 2), and last the position is added.
    skMatrix2D t = skMatrix2D(m_widthScale, 0.0, 0.0, m_depthScale, 0.0, 0.0);
    // The quarter turns are exact: no sine or cosine, so no residue in the zero coefficients.
    const auto turn = [&t](auto map) {
        // Each pair is the image of one axis, so turning the pairs turns the whole matrix. The
        // translation is still zero here.
        map(t.m0, t.m1);
        map(t.m2, t.m3);
        map(t.tx, t.ty);
    };
    if (m_angle == 0.0) {
    } else if (m_angle == -90.0) {
        // The pair holds copies of both old values before the tie writes x, so y is not computed
        // from the new x.
        turn([](double& x, double& y) { std::tie(x, y) = std::pair(y, -x); });
    } else if (m_angle == 90.0) {
        turn([](double& x, double& y) { std::tie(x, y) = std::pair(-y, x); });
    } else if (m_angle == 180.0) {
        turn([](double& x, double& y) { std::tie(x, y) = std::pair(-x, -y); });
    } else {
        const double a = m_angle * std::numbers::pi / 180.0;
        const double c = std::cos(a), s = std::sin(a);
        turn([c, s](double& x, double& y) { std::tie(x, y) = std::pair(x * c - y * s, x * s + y * c); });
    }
    t.tx += m_position.x;
    t.ty += m_position.y;
    return t;
}

std::uint32_t skPart::GetKindMask() const { return ModelKind::MaskPart; }

std::uint32_t skPart::GetKindId() const { return ModelKind::IdPart; }

bool skPart::HasHatch() const
{
    const skPartMaster* master = GetMaster();
    if (!master)
        return false;
    // The search ends at the first hatched symbol and skips objects that are not drawing objects.
    return FindPrimitive(master->Symbols, [](skPrimitive* symbol) { return symbol->HasHatch(); }) != nullptr;
}

bool skPart::Affects3D() const { return true; }

QString skPart::GetXmlTag() const { return QStringLiteral("part"); }
