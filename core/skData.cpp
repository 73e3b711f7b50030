/*
 * Decides from two step numbers whether a model object belongs to the drawing, so that undo and
 * redo only move the list's current step and leave the objects alone. Births and deletions are
 * stamped with the list's steps, and IsAlive compares them with the current one. The static
 * helpers give stored objects a common way to enter, commit and leave storages.
 */
#include "core/skData.h"

#include "core/persist/CCompoundStorage.h"
#include "core/skDataList.h"
#include "platform/classlib/Archive.h"

TESSARO_IMPLEMENT_SERIAL(skData, CObject, VERSIONABLE_SCHEMA | 1)

void skData::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        m_born = 0;
        m_died = kNoStep;
    }
}

void skData::AssertValid() const {}

void skData::Dump(QDebug&) const {}

bool skData::LoadSaveOle(CCompoundStorage&, bool save, int)
{
    if (!save) {
        m_born = 0;
        m_died = kNoStep;
    }
    return true;
}

void skData::SetBornAtLast(const skDataList& list)
{
    m_born = list.GetLastStep();
    m_died = kNoStep;
}

void skData::SetBorn(const skDataList& list)
{
    m_born = list.GetCurrentStep();
    m_died = kNoStep;
}

bool skData::IsAlive(const skDataList& list) const
{
    const std::uint32_t current = list.GetCurrentStep();
    return m_born <= current && (m_died == kNoStep || current <= m_died);
}

bool skData::IsBornAtOrAfter(const skDataList& list) const { return m_born >= list.GetCurrentStep(); }

bool skData::IsDeletedInLastStep(const skDataList& list) const { return list.GetLastStep() == m_died + 1; }

std::uint32_t skData::GetBorn() const { return m_born; }

// The last living step is the one before the deletion. With last step 5, m_died becomes 4: the
// object is gone at step 5 and alive again after an undo to 4.
void skData::MarkDeleted(skDataList& list) { m_died = list.GetLastStep() - 1; }

void skData::ReviveIfDeletedAfter(const skDataList& list)
{
    if (list.GetCurrentStep() <= m_died)
        m_died = kNoStep;
}

void skData::KillIfBornAfter(const skDataList& list)
{
    // No step a list reaches in practice is that high, so the object never counts as alive again,
    // but it stays in the list until PurgeHistory deletes it.
    if (list.GetCurrentStep() < m_born)
        m_born = kNoStep;
}

void skData::ResetLife(const skDataList&)
{
    m_born = 0;
    m_died = kNoStep;
}

void skData::Visit(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) {}

bool skData::EnterStorage(CCompoundStorage& storage, QStringView name, bool save)
{
    return storage.OpenOrCreateStorage(name, save);
}

void skData::CommitAndLeave(CCompoundStorage& storage)
{
    if (storage.m_current)
        storage.m_result = storage.m_current->Commit();
    storage.LeaveStorage();
}

std::shared_ptr<platform::storage::Stream> skData::OpenStream(CCompoundStorage& storage, QStringView name,
                                                              bool save)
{
    if (!storage.OpenOrCreateStream(name, save))
        return nullptr;
    return std::move(storage.m_stream);
}
