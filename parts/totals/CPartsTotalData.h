// The parts total: an invisible member of the document's list that groups the
// parts whose label shows the table number into rows of one product and size.
// Row i numbers its parts i + 1. Kept in the list, it takes part in undo and
// redo like any other object; its rows are not stored and are rebuilt when a
// document is opened.
#pragma once

#include "core/skPrimitive.h"
#include "core/skPrimitiveList.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class skPart;

// One product: the parts that share maker, name, product number, spec and size.
struct PartsTotalRow
{
    // A part of the row with its whole 64-bit ID, by which it is found again
    // once an edit has replaced it.
    struct Entry
    {
        skPart* part = nullptr;
        std::uint64_t id = 0;
    };

    // The texts and sizes as the part shows them; the old number from its table number.
    static std::unique_ptr<PartsTotalRow> For(const skPart& part);
    // Equal texts and sizes within 1e-6; price and old number are not compared.
    bool SameKey(const PartsTotalRow& other) const;

    QString maker, name, productNumber, spec, price;
    double width = 0.0, depth = 0.0, height = 0.0;
    std::int32_t oldNumber = -1;
    std::int32_t count = 1;
    std::vector<Entry> entries;
};

class CPartsTotalData : public skPrimitive, public IPartsTotalQueries
{
    TESSARO_DECLARE_SERIAL(CPartsTotalData)
public:
    CPartsTotalData() = default;

    bool IsSelected() const override;
    bool IsPrimary() const override;
    bool IsMarked() const override;
    bool IsEditable() const override;
    bool IsVisible() const override;
    std::int32_t IsShown() const override;
    std::uint32_t GetKindId() const override;
    // The image's loader has no word for the total: it is rebuilt after opening.
    bool HasImageForm() const override { return false; }

    // Joins the part to the first equal row, or appends the row with the part;
    // true when the row was appended.
    bool AddPart(std::unique_ptr<PartsTotalRow> row, skPart& part);
    // Rows by old number (compared unsigned, so rows without one come last),
    // each row's entries by ID.
    void Sort();
    bool Equals(const CPartsTotalData& other) const;
    void AssignTableNumbers(skPrimitiveList& list);
    void SetRowTableNumber(skPrimitiveList& list, PartsTotalRow& row, std::int32_t number);
    // Every row keeps the entries whose ID still names an object of the list.
    void ResolveParts(skPrimitiveList& list) override;
    // The last live parts total of a list, or null.
    static CPartsTotalData* FindPartsTotal(const skPrimitiveList& list);

    std::vector<std::unique_ptr<PartsTotalRow>> m_rows;
};
