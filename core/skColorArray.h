// The application's colour table. Every surface colour of the model is an
// index into it; indexes 0 to 3 always hold the four default colours, and the
// table renumbers the indexes that the model holds when entries are inserted
// or purged.
#pragma once

#include "core/skColor.h"
#include "platform/classlib/ObArray.h"
#include "platform/classlib/TypedPtr.h"

#include <cstdint>
#include <vector>

class CCompoundStorage;
class skDataList;

// A model object that holds indexes into the colour table (walls ten, pillars
// five, floors, beams and ceilings two, rooms two and eight more).
class skColorIndexHolder
{
public:
    virtual ~skColorIndexHolder() = default;
    // Appends the address of every colour index the object holds.
    virtual void GetColorIndexes(std::vector<std::int32_t*>& indexes) = 0;
};

class skColorArray : public CObject
{
    TESSARO_DECLARE_SERIAL(skColorArray)

public:
    skColorArray() = default;
    skColorArray(const skColorArray&) = delete;
    // Deletes the own entries, takes the set flag and appends a clone of each of the other's entries.
    skColorArray& operator=(const skColorArray& other);
    ~skColorArray() override;

    // The set flag, then the entries in the object-array form.
    void Serialize(CArchive& ar) override;
    // Reading answers false, the table left as it was, when the stored count
    // passes the entries the storage holds or the stream is short.
    virtual bool LoadSaveOle(CCompoundStorage& storage, bool save);

    qsizetype GetSize() const { return m_colors.GetSize(); }
    // Throws CInvalidArgException for an index outside the table.
    skColor* GetAt(qsizetype index) const { return m_colors.GetAt(index); }
    // Entry index, or entry 0 for an index at or above the size (the table
    // always holds its defaults; an empty table gives null).
    skColor* GetEntryOrDefault(std::int32_t index) const;
    void RemoveAll();

    // The four default colours, and the set flag.
    void SetDefaultColors();
    // Inserts the defaults that entries 0 to 3 lack, raising the indexes the
    // list's members hold when an entry moves up, and sets indexes that name no
    // entry to 0; returns the number inserted.
    int EnsureDefaultColors(skDataList& list);
    void ConvertOldTextureNames(int version);
    // Removes entries that no live member of the open document uses and that lie
    // above every document default index, lowering the indexes held.
    void PurgeUnused();
    // An engine material for every plain colour; false before SetDefaultColors.
    bool CreateEngineMaterials();

    // First matching index, or -1.
    int Find(const skColor& probe) const;
    int FindColorMaterial(const skMaterialRecord& record, const QString& name) const;
    int FindByFileName(const QString& fileName) const;

    // Appends and returns the new index.
    int AddCopyOf(const skColor& probe, bool engine);
    int AddColorMaterial(const skMaterialRecord& record, const QString& name, const QString& fileName, bool engine);
    int AddTexture(const QString& fileName, const QString& name);
    int AddMaterialFile(const QString& fileName, const QString& name);
    // The colour dialog's entry point: the index of an equal entry, else a new
    // one; -1 for an unknown kind or a colour sample that cannot be read.
    int AddColor(int kind, const QString& fileName, const QString& name);

    CTypedPtrArray<CObArray, skColor*> m_colors;
    std::int32_t m_set = 0;

private:
    int Append(skColor* color);
    void MakeEngineMaterial(skColor& color);
};
