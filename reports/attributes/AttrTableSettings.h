// What the parts attribute table shows: one switch per column (the floor counts two), which
// parts it lists, and the layout files of a table over several files. Kept under the
// application key in "AttrTable".
#pragma once

#include <QStringList>

#include <array>
#include <cstdint>

struct AttrTableSettings
{
    // The columns in table order.
    enum Item {
        Zone, Area, Space, Floor,
        ManagementID, Maker, ProductName, ProductNumber, Spec, Etc1, Etc2, Inner, Cost, Watt, CurrStorage, MaxStorage,
        Division, Section, Title, Name, Furigana, IP, Mail, Number, TelNumber, Supervisor, Remark,
        OriginalCost, Acquisition, Method, UsefulLife, SalvageValue, BookValue,
        LeaseOriginalCost, LeaseAcquisition, LeaseMethod, LeaseTerm, LeaseRate, LeaseMonthly, LeaseTotal,
        LeaseRestTerm, Unlease, TotalDep, LeaseAsset, LeaseLiability, LeaseBookValue,
        ItemCount
    };
    static constexpr int kFirstDepreciation = OriginalCost;
    static constexpr int kFirstLease = LeaseOriginalCost;
    // Which parts are listed.
    enum Output { EveryItemSet = 0, AnyItemSet = 1, AllParts = 2 };

    std::array<std::int32_t, ItemCount> items{};
    std::int32_t output = 0;
    QStringList MultiFiles;
    std::int32_t OfficeName = 0;

    // Values that cannot be read are off (the listing: parts with any item set).
    void Load();
    void Save() const;
    int CountColumns() const;
    bool HasDepreciationColumns() const;
    bool HasLeaseColumns() const;
    // The registry value of an item.
    static const char16_t* ItemName(int item);
};
