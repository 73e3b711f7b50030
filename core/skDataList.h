// Base of the model containers: every object of the undo history, live or
// dead, with the current step (the state shown) and the last step (the newest
// state). Undo and redo only move the current step; NextStep opens a new one.
#pragma once

#include "core/skData.h"
#include "platform/classlib/ObList.h"
#include "platform/classlib/TypedPtr.h"

#include <cstdint>

class skDataList : public CObject
{
    TESSARO_DECLARE_SERIAL(skDataList)
public:
    using ObjectList = CTypedPtrList<CObList, skData*>;

    // What the last load found missing or unreadable. Loading skips such
    // entries and goes on, as older files need; the document reads this to
    // warn that a file was damaged.
    struct LoadReport
    {
        bool storageMissing = false;      // no "DataList" storage
        bool sizeMissing = false;         // no "Size" stream, or it was short
        std::uint32_t missingEntries = 0; // counted entries without a "Data.%d" storage
        std::uint32_t unreadableEntries = 0; // entries of no known class word, or refused by their class
        // Objects that were deleted when the list was saved: counted in "Size", never stored.
        std::uint32_t deletedEntries = 0;

        // Anything skipped at all; objects saved deleted are no damage.
        bool HasSkipped() const
        {
            return storageMissing || sizeMissing || missingEntries != 0 || unreadableEntries != 0;
        }
    };

    skDataList() = default;
    skDataList(const skDataList&) = delete;
    skDataList& operator=(const skDataList&) = delete;

    // Slots in order.
    ~skDataList() override;
    void Serialize(CArchive& ar) override;
    virtual void AssertValid() const;
    virtual void Dump(QDebug& dc) const;
    virtual bool LoadSaveOle(CCompoundStorage& storage, bool save, int index);
    virtual void AddTailList(const CObList& objects);
    virtual void AddTailDataList(const skDataList& other);
    virtual POSITION AddTailObject(skData* object);
    virtual void AddHeadList(const CObList& objects);
    virtual void AddHeadDataList(const skDataList& other);
    virtual POSITION AddHead(skData* object);
    virtual void SetAt(POSITION position, skData* object);
    virtual POSITION InsertBefore(POSITION position, skData* object);
    virtual POSITION InsertAfter(POSITION position, skData* object);
    virtual int VisitAlive(std::intptr_t a, std::intptr_t b);
    virtual void SetSteps(std::uint32_t step);
    virtual void PurgeHistory();

    // Opens a new step, first discarding the redo history; returns its number.
    std::uint32_t NextStep();
    // Deletes every object and empties the list; the steps stay.
    void DeleteAll();
    // Makes every object of this list born in the target's newest step.
    void MarkAllBornInStep(const skDataList& target);
    // Every object alive from step 0 without end; both steps 0.
    void ResetAllLives();

    // Undo and redo move only the current step (the document clears the
    // selection first); each returns false when there is nothing to undo or redo.
    bool CanUndo() const { return m_current > 0; }
    bool CanRedo() const { return m_current < m_last; }
    bool Undo();
    bool Redo();

    std::uint32_t GetCurrentStep() const { return m_current; }
    std::uint32_t GetLastStep() const { return m_last; }
    const ObjectList& GetObjects() const { return m_objects; }
    ObjectList& GetObjects() { return m_objects; }
    qsizetype GetCount() const { return m_objects.GetCount(); }
    const LoadReport& GetLoadReport() const { return m_loadReport; }

protected:
    std::uint32_t m_current = 0;
    std::uint32_t m_last = 0;
    ObjectList m_objects;
    LoadReport m_loadReport;

private:
    void SaveEntries(CCompoundStorage& storage);
    void LoadEntries(CCompoundStorage& storage);
};
