// What a part answers about the piece it stands for: catalogue texts (a named
// value of the part wins over its master's member), attribute codes with their
// formats and units, sizes and areas, the same-product test and the
// application of attribute change records.
#include "parts/part/PartAccounting.h"
#include "parts/part/PartDepreciation.h"
#include "parts/part/PartServices.h"
#include "parts/part/PrimitiveArrays.h"
#include "parts/part/skPart.h"

#include "core/PartAttrChange.h"
#include "elements/polygon/skPolygon.h"
#include "parts/master/skPartMaster.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/Strings.h"

#include <cmath>

namespace {

// Starts on the default implementation and may later be swapped, even for null. The code here
// therefore tests it before each use.
IPartAccounting* g_accounting = &DefaultPartAccounting();

// Shared target for OverrideText, which hands out pointers: with no text to give it points here,
// so its callers can dereference the result without a null check.
const QString kEmpty;
const QString kMaker = QStringLiteral("MAKER");
const QString kName1 = QStringLiteral("NAME1");
const QString kProductNumber = QStringLiteral("PRODUCT_NUMBER1");
const QString kSpec = QStringLiteral("SPEC");
const QString kPrice = QStringLiteral("PRICE");
const QString kRemarks1 = QStringLiteral("REMARKS1");
const QString kRemarks2 = QStringLiteral("REMARKS2");
const QString kStorageLiter = QStringLiteral("STORAGE_SIZE_LITER");
const QString kStorageFm = QStringLiteral("STORAGE_SIZE_FM");
const QString kTotal = QStringLiteral("TOTAL");

// Unit texts of the string table.
constexpr unsigned IDS_UNIT_WATT = 38000;
constexpr unsigned IDS_UNIT_YEN = 38001;
constexpr unsigned IDS_UNIT_FM = 39074;
constexpr unsigned IDS_UNIT_YEARS = 39082;
constexpr unsigned IDS_UNIT_PERCENT = 39083;
constexpr unsigned IDS_UNIT_MONTHS = 39130;
// The edition that keeps storage sizes in litres.
constexpr std::int32_t kLiterEdition = 3;

// With no application the edition counts as 0, which makes storageKey choose the FM key.
std::int32_t editionType()
{
    const IPartApplication* application = PartServices::Application();
    return application ? application->GetEditionType() : 0;
}

// The key depends on the running edition. GetStorageSize and ApplyExtAttrChange both go through
// this function, so a size written in one edition is found again as long as the edition stays the
// same.
const QString& storageKey() { return editionType() == kLiterEdition ? kStorageLiter : kStorageFm; }

// Gives the string table ID of the unit that belongs to a GetAttrText code, or 0 for a code
// without unit. The code lists here and in GetAttrText must be kept in step: a new money code
// missing here would be shown as a bare number.
unsigned unitOf(std::int32_t code)
{
    switch (code) {
    case 13:
        return IDS_UNIT_WATT;
    case 14: case 23: case 28: case 29: case 34: case 35: case 37: case 38: case 39: case 40: case 41:
        return IDS_UNIT_YEN;
    case 18: case 22:
        return IDS_UNIT_FM;
    case 26:
        return IDS_UNIT_YEARS;
    case 27: case 33:
        return IDS_UNIT_PERCENT;
    case 32: case 36:
        return IDS_UNIT_MONTHS;
    default:
        return 0;
    }
}

QString formatInt(std::int32_t value) { return platform::text::format(u"%d", value); }

} // namespace

IPartAccounting* GetPartAccounting() { return g_accounting; }

// Installs the accounting side and returns the one before it, so a caller can put it back
// afterwards. Neither object is deleted here. After a null, the accounting codes give empty texts
// and lease rates are no longer recomputed.
IPartAccounting* SetPartAccounting(IPartAccounting* accounting)
{
    IPartAccounting* previous = g_accounting;
    g_accounting = accounting;
    return previous;
}

// The presence of the key decides, not its content: a named value with an empty text still hides
// the master's text. The result is never null. It points into the part's named values, the master
// or kEmpty rather than to a copy, so don't hold on to it across changes to the part.
const QString* skPart::OverrideText(const QString& key, const QString* masterText) const
{
    if (const CPrimitiveAttribute* item = m_extData.FindItem(key))
        return &item->textValue;
    return masterText && GetMaster() ? masterText : &kEmpty;
}

// The null test on m_pMaster comes before the address of its member is formed; OverrideText asks
// GetMaster() as well before it uses that address.
const QString* skPart::GetMakerText() const { return OverrideText(kMaker, m_pMaster ? &m_pMaster->Maker : nullptr); }

const QString* skPart::GetDisplayName() const { return OverrideText(kName1, m_pMaster ? &m_pMaster->Name1 : nullptr); }

const QString* skPart::GetProductNumberText() const
{
    return OverrideText(kProductNumber, m_pMaster ? &m_pMaster->Number1 : nullptr);
}

QString skPart::GetSpecText() const { return *OverrideText(kSpec, m_pMaster ? &m_pMaster->Spec : nullptr); }

const QString* skPart::GetPriceText() const { return OverrideText(kPrice, m_pMaster ? &m_pMaster->Price : nullptr); }

// Remarks have no counterpart in the master. Passing null means that only a named value can supply
// a text, otherwise the result is empty.
QString skPart::GetRemarks1Copy() const { return *OverrideText(kRemarks1, nullptr); }

QString skPart::GetRemarks2Copy() const { return *OverrideText(kRemarks2, nullptr); }

// A named size is final and is returned unscaled. The master's figure is a volume for the unscaled
// part, so all three scales apply: an allowed storage of 2.0 with scales 1.5, 1.0 and 2.0 gives
// 6.0. Without a master the size is 0.0.
double skPart::GetStorageSize() const
{
    if (const CPrimitiveAttribute* item = m_extData.FindItem(storageKey()))
        return item->doubleValue;
    const skPartMaster* master = GetMaster();
    return master ? master->AllowedStorage * m_widthScale * m_depthScale * m_heightScale : 0.0;
}

// Reads the litre key whatever the edition and doesn't consult the master; a missing value gives
// 0.0.
double skPart::GetStorageSizeLiter() const
{
    const CPrimitiveAttribute* item = m_extData.FindItem(kStorageLiter);
    return item ? item->doubleValue : 0.0;
}

// A named value is reduced to 0 or 1, while the master's Total is passed on as stored. A part with
// neither counts in the total.
std::int32_t skPart::IsCountedInTotal() const
{
    if (const CPrimitiveAttribute* item = m_extData.FindItem(kTotal))
        return item->intValue != 0 ? 1 : 0;
    const skPartMaster* master = GetMaster();
    return master ? master->Total : 1;
}

// Builds the complete item from all three value fields. Callers fill the one that matches the type
// and pass 0, 0.0 or an empty text for the others, since the readers take their field directly
// without looking at the type.
void skPart::SetNamedValue(const QString& key, std::int16_t type, std::int32_t intValue, double doubleValue,
                           const QString& text)
{
    CPrimitiveAttribute item;
    item.key = key;
    item.type = type;
    item.intValue = intValue;
    item.doubleValue = doubleValue;
    item.textValue = text;
    // Set on this object: a part that is not (yet) the live object carrying its
    // ID in the document, such as a copy being prepared, takes the value too.
    m_extData.SetItem(item);
}

void skPart::SetMaker(const QString& text) { SetNamedValue(kMaker, CPrimitiveAttribute::TypeText, 0, 0.0, text); }

void skPart::SetName1(const QString& text) { SetNamedValue(kName1, CPrimitiveAttribute::TypeText, 0, 0.0, text); }

void skPart::SetProductNumber(const QString& text)
{
    SetNamedValue(kProductNumber, CPrimitiveAttribute::TypeText, 0, 0.0, text);
}

void skPart::SetSpec(const QString& text) { SetNamedValue(kSpec, CPrimitiveAttribute::TypeText, 0, 0.0, text); }

// Writes the FM key whatever the edition. In edition 3 GetStorageSize looks under the litre key,
// so it doesn't see this value.
void skPart::SetStorageSizeFm(double value)
{
    SetNamedValue(kStorageFm, CPrimitiveAttribute::TypeDouble, 0, value, QString());
}

void skPart::SetCountedInTotal(std::int32_t value)
{
    SetNamedValue(kTotal, CPrimitiveAttribute::TypeInteger, value, 0.0, QString());
}

// Maps an attribute code to its text without unit; GetAttrDisplayText adds that. Some values
// answer to two codes, such as the acquisition price to 23 and 29. Unknown codes, including 0,
// give an empty text.
QString skPart::GetAttrText(std::int32_t code) const
{
    using platform::text::format;
    // Month and day are padded to two digits and the year to four, so month 3 prints as 03.
    const auto date = [this] {
        return format(u"%04d/%02d/%02d", m_acquisitionYear, m_acquisitionMonth, m_acquisitionDay);
    };
    // Codes 1 to 11 are the free texts at index 0 to 10. The twelfth text, at index 11, has code
    // 42 because 12 is taken by the specification.
    if (code >= 1 && code <= 11)
        return m_attribText[std::size_t(code - 1)];
    switch (code) {
    case 12:
        return GetSpecText();
    case 13:
        return format(u"%.1lf", m_watt);
    // This is the numeric member m_price, rounded to a whole number. GetPriceText reads a
    // different source, the PRICE text of the part or its master.
    case 14:
        return format(u"%.0lf", m_price);
    case 15:
        return *GetMakerText();
    case 16:
        return *GetDisplayName();
    case 17:
        return *GetProductNumberText();
    // Storage size is rounded to a whole number here, while the current storage under code 22
    // keeps three decimals.
    case 18:
        return format(u"%.0lf", GetStorageSize());
    case 19:
        return GetRemarks1Copy();
    case 20:
        return GetRemarks2Copy();
    case 21:
        return m_managementID;
    case 22:
        return format(u"%.3lf", m_currentStorage);
    case 23: case 29:
        return formatInt(m_acquisitionPrice);
    case 24: case 30:
        return date();
    case 25: case 31:
        return g_accounting ? g_accounting->GetDepreciationMethodText(*this) : QString();
    case 26:
        return formatInt(m_usefulLife);
    case 27:
        return formatInt(m_residualPercent);
    // The code itself is handed on, and the accounting side picks the figure by it. Without
    // accounting the text stays empty rather than "0", which also lets GetAttrDisplayText leave
    // out the unit.
    case 28: case 34: case 35: case 36: case 37: case 38: case 39: case 40: case 41:
        return g_accounting ? formatInt(g_accounting->GetAccountingValue(*this, code)) : QString();
    case 32:
        return formatInt(m_leaseMonths);
    case 33:
        return format(u"%.3lf", m_leaseRate);
    case 42:
        return m_attribText[11];
    // Needs a document with the table number display switched on; otherwise the number is withheld
    // as an empty text.
    case kTableNumberCode: {
        const IPartDocument* document = PartServices::Document();
        return document && document->IsTableNumberDisplayOn() ? m_tableNumber : QString();
    }
    default:
        return QString();
    }
}

// The text used for labels: value and unit joined without a separator. A lease of 36 months, code
// 32, gives "36" followed by string 39130.
QString skPart::GetAttrDisplayText(std::int32_t code) const
{
    QString text = GetAttrText(code);
    // A figure the accounting side could not give has no unit either.
    if (const unsigned unit = unitOf(code); unit && !text.isEmpty())
        text += platform::ui::LoadString(unit);
    return text;
}

// Works in three stages whose order matters: the flagged members are taken over, the lease
// interest rate is recomputed from them, and last the requested sizes become scales. Named values
// are not touched here; ApplyExtAttrChange handles those from the same record.
void skPart::ApplyAttrChange(const PartAttrChange& change)
{
    // An unset flag means "leave as it is", so a record can change one member of many parts
    // without levelling the rest.
    const auto take = [](const auto& field, auto& member) {
        if (field.flag)
            member = field.value;
    };
    take(change.managementID, m_managementID);
    for (int i = 0; i < kAttribTextCount; ++i)
        take(change.attribText[std::size_t(i)], m_attribText[std::size_t(i)]);
    take(change.watt, m_watt);
    take(change.price, m_price);
    take(change.currentStorage, m_currentStorage);
    take(change.acquisitionPrice, m_acquisitionPrice);
    // One flag covers year, month and day, so the date changes as a whole and never mixes old and
    // new parts.
    if (change.dateFlag) {
        m_acquisitionYear = change.year;
        m_acquisitionMonth = change.month;
        m_acquisitionDay = change.day;
    }
    take(change.method, m_depreciationMethod);
    take(change.usefulLife, m_usefulLife);
    take(change.residualPercent, m_residualPercent);
    take(change.leaseMonths, m_leaseMonths);
    take(change.leaseRate, m_leaseRate);
    // One lock value drives both the general and the position lock, stored as 0 or 1: a value of 5
    // is stored as 1.
    if (change.lock.flag) {
        const std::uint8_t locked = change.lock.value != 0 ? 1 : 0;
        m_locked = locked;
        m_positionLocked = locked;
    }
    take(change.color, m_color);
    take(change.autoHeight, m_autoHeight);
    take(change.bottomHeight, m_bottomHeight);

    const skAttrDisp& label = change.attrDisp;
    // The label settings carry no flags of their own; this separate array tells which of them the
    // record means to change.
    const auto& flags = change.labelFlags;
    if (flags[PartAttrChange::LabelDisplay1])
        m_attrDisp.m_display1 = label.m_display1;
    if (flags[PartAttrChange::LabelDisplay2])
        m_attrDisp.m_display2 = label.m_display2;
    if (flags[PartAttrChange::LabelSize])
        m_attrDisp.m_size = label.m_size;
    if (flags[PartAttrChange::LabelColor])
        m_attrDisp.m_color = label.m_color;
    // Reaches beyond the part: the chosen font also becomes the application's default for parts.
    if (flags[PartAttrChange::LabelFontName]) {
        m_attrDisp.m_fontName = label.m_fontName;
        if (IPartApplication* application = PartServices::Application())
            application->SetDefaultPartsFontName(label.m_fontName);
    }
    if (flags[PartAttrChange::LabelStyle])
        m_attrDisp.m_style = label.m_style;
    if (flags[PartAttrChange::LabelDisplay2Mode])
        m_attrDisp.m_display2Mode = label.m_display2Mode;
    if (flags[PartAttrChange::LabelPosition])
        m_attrDisp.m_position = label.m_position;
    if (flags[PartAttrChange::LabelExtra])
        m_attrDisp.m_extra = label.m_extra;

    // These are the inputs that trigger a new lease rate; useful life and residual percentage do
    // not. The call has to follow the assignments above, because the accounting side is given the
    // part itself and should find the new values in it.
    const bool leaseChanged = change.acquisitionPrice.flag || change.dateFlag || change.method.flag ||
                              change.leaseMonths.flag || change.leaseRate.flag;
    if (leaseChanged && g_accounting)
        g_accounting->ComputeLeaseInterestRate(*this);

    // Sizes are stored as scales relative to the master, so without one a requested size can't be
    // converted and is dropped.
    const skPartMaster* master = GetMaster();
    if (!master || !(change.width.flag || change.depth.flag || change.height.flag))
        return;
    bool scaled = false;
    const auto rescale = [&scaled](const PartAttrField<double>& field, double extent, double& scale) {
        // An axis whose master extent is 0 or negative keeps its scale.
        if (field.flag && extent > 0.0) {
            // The record holds the wanted size, the part keeps the ratio. With a master extent of
            // 800 a wanted width of 1200 gives 1.5, and GetWidth then returns 1200 again.
            scale = field.value / extent;
            scaled = true;
        }
    };
    rescale(change.width, master->PlanBox.x2 - master->PlanBox.x1, m_widthScale);
    rescale(change.depth, master->PlanBox.y2 - master->PlanBox.y1, m_depthScale);
    rescale(change.height, master->Height, m_heightScale);
    if (scaled)
        RecomputeBounds();
}

// Stores the flagged catalogue values as named values of this part. They then win over the
// master's members in the getters, and the master, which other parts may share, stays unchanged.
void skPart::ApplyExtAttrChange(const PartAttrChange& change)
{
    using Type = CPrimitiveAttribute::Type;
    const auto text = [this](const PartAttrField<QString>& field, const QString& key) {
        if (field.flag)
            SetNamedValue(key, Type::TypeText, 0, 0.0, field.value);
    };
    text(change.maker, kMaker);
    text(change.name1, kName1);
    text(change.productNumber, kProductNumber);
    // The record's price is a number but GetPriceText reads a text, so it is stored as rounded
    // digits: 1500.4 becomes "1500". ApplyAttrChange puts the same field into m_price.
    if (change.price.flag)
        SetNamedValue(kPrice, Type::TypeText, 0, 0.0, platform::text::format(u"%.0lf", change.price.value));
    text(change.spec, kSpec);
    text(change.remarks1, kRemarks1);
    text(change.remarks2, kRemarks2);
    // Must use storageKey() as GetStorageSize does, otherwise the new size would not be found on
    // reading.
    if (change.storageSize.flag)
        SetNamedValue(storageKey(), Type::TypeDouble, 0, change.storageSize.value, QString());
    if (change.total.flag)
        SetNamedValue(kTotal, Type::TypeInteger, change.total.value, 0.0, QString());
}

// The inverse of the scaling in ApplyAttrChange: the plan box extent times the scale, not the
// master's Width member. Without a master the result is 0.0.
double skPart::GetWidth() const
{
    const skPartMaster* master = GetMaster();
    return master ? (master->PlanBox.x2 - master->PlanBox.x1) * m_widthScale : 0.0;
}

double skPart::GetDepth() const
{
    const skPartMaster* master = GetMaster();
    return master ? (master->PlanBox.y2 - master->PlanBox.y1) * m_depthScale : 0.0;
}

double skPart::GetHeight() const
{
    const skPartMaster* master = GetMaster();
    return master ? master->Height * m_heightScale : 0.0;
}

void skPart::GetSize(double& width, double& depth) const
{
    width = GetWidth();
    depth = GetDepth();
}

double skPart::GetTopHeight() const { return m_bottomHeight + GetHeight(); }

// Keeps an unscaled base area in m_solidAreaBase and applies the scales on return, so a resized
// part needs no new search. A base of 0.0 means not determined yet; a master that yields no area
// is therefore searched again on each call.
double skPart::ComputeSolidArea()
{
    const skPartMaster* master = GetMaster();
    if (m_solidAreaBase == 0.0 && master) {
        m_solidAreaBase = master->SolidArea;
        if (m_solidAreaBase == 0.0) {
            // Without an area in the master, the hatched polygons among its symbols are added up.
            // The absolute value stops a negative area from cancelling another. A polygon of 2000
            // by 3000 adds 6.0.
            ForEachPrimitive(master->Symbols, [this](skPrimitive* symbol) {
                const auto* polygon = dynamic_cast<const skPolygon*>(symbol);
                if (polygon && polygon->HasHatch())
                    m_solidAreaBase += std::fabs(polygon->GetArea()) / 1000000.0;
            });
        }
    }
    // Height plays no role: a base of 6.0 with width scale 1.5 and depth scale 1.0 gives 9.0.
    return m_widthScale * m_solidAreaBase * m_depthScale;
}

// Keeps the scaled result as well, and returns it until m_solidAreaValid is cleared.
// ComputeSolidArea itself always works with the current scales.
double skPart::GetSolidArea()
{
    if (!m_solidAreaValid) {
        m_solidArea = ComputeSolidArea();
        m_solidAreaValid = 1;
    }
    return m_solidArea;
}

double skPart::GetWorkArea() const
{
    const skPartMaster* master = GetMaster();
    return master ? master->WorkArea * m_widthScale * m_depthScale : 0.0;
}

double skPart::GetMovableArea() const
{
    const skPartMaster* master = GetMaster();
    return master ? master->MovableArea * m_widthScale * m_depthScale : 0.0;
}

// Compares what the parts answer, not which master they use: parts of different masters can match,
// and two parts of one master differ once a named value or scale does. Sizes must be exactly
// equal. A null or an object that is no skPart gives false.
bool skPart::IsSameProduct(const skPrimitive* other) const
{
    const auto* part = dynamic_cast<const skPart*>(other);
    return part && *GetMakerText() == *part->GetMakerText() && *GetDisplayName() == *part->GetDisplayName() &&
           *GetProductNumberText() == *part->GetProductNumberText() && GetSpecText() == part->GetSpecText() &&
           *GetPriceText() == *part->GetPriceText() && GetWidth() == part->GetWidth() &&
           GetDepth() == part->GetDepth() && GetHeight() == part->GetHeight();
}

// Copies placement, colour, free texts, management ID and label settings. Scales, named values,
// locks and the purchase and lease figures of the target stay as they are.
void skPart::CopyAttributes(const skPart& source, skPart& target)
{
    target.m_masterIndex = source.m_masterIndex;
    target.m_position = source.m_position;
    target.m_angle = source.m_angle;
    target.m_bottomHeight = source.m_bottomHeight;
    target.m_reverse = source.m_reverse;
    target.m_attribText = source.m_attribText;
    target.m_transform = source.m_transform;
    target.m_color = source.m_color;
    target.m_autoHeight = source.m_autoHeight;
    target.m_attrDisp = source.m_attrDisp;
    target.m_dispText1 = source.m_dispText1;
    target.m_dispText2 = source.m_dispText2;
    target.m_managementID = source.m_managementID;
}
