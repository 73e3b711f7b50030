/*
 * Lets the user edit a private copy of the area and cost settings through check boxes. The caller
 * reads m_settings after the dialog closes and decides whether to keep it. The base class is given
 * the edition type and carries the shared handling of the location choice.
 */
#include "reports/areacost/skAreaCostTableDialog.h"

#include "platform/ui/DataExchange.h"

skAreaCostTableDialog::skAreaCostTableDialog(const AreaCostTableSettings& settings, int editionType, QWidget* parent)
    : LocationChoiceDialog(IDD, editionType, parent), m_settings(settings)
{
}

bool skAreaCostTableDialog::OnInitDialog()
{
    // Normalising comes before the base class sets up the dialog, so its set-up already works with
    // the adjusted location switches.
    m_settings.Normalize();
    return LocationChoiceDialog::OnInitDialog();
}

void skAreaCostTableDialog::DoDataExchange(CDataExchange* pDX)
{
    AreaCostTableSettings& s = m_settings;
    // Each check box's control number is paired with the switch it shows. A switch missing here
    // would never follow its box.
    const std::pair<unsigned, std::int32_t*> boxes[] = {
        {IDC_FLOOR, &s.FloorSum},         {IDC_ZONE0, &s.ZoneSum0},          {IDC_ZONE1, &s.ZoneSum1},
        {IDC_ZONE2, &s.ZoneSum2},         {1019, &s.GatherSameName},         {1021, &s.CapacitySeats},
        {1724, &s.Area},                  {1025, &s.AreaPerMan},             {1026, &s.RentPerArea},
        {1039, &s.Rent},                  {1028, &s.RentPerMan},             {1029, &s.CurrStorage},
        {1030, &s.CurrStoragePerMan},     {1031, &s.MaxStorage},             {1032, &s.MaxStoragePerMan},
        {1033, &s.StorageOccupied},       {1034, &s.FurnitureOccupied},      {1035, &s.FO_MoveArea},
        {1036, &s.FO_WorkArea},           {1037, &s.ElectricPower},          {1038, &s.ElectricPowerPerMan},
        {1129, &s.LeaseMonthly},          {1057, &s.Unleased},               {1058, &s.LeaseAsset},
        {1059, &s.LeaseLiability},        {1052, &s.OriginalCost},           {1056, &s.BookValue},
    };
    // One call serves both directions; pDX says whether the boxes are being filled or read.
    for (const auto& [id, value] : boxes)
        DDX_Check(pDX, id, *value);
}
