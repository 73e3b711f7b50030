// Base of every stored model object: the undo step in which the object was
// born and the last step in which it is alive. Whether an object belongs to
// the drawing is decided only by comparing these with its list's current step.
#pragma once

#include "platform/classlib/Object.h"

#include <QStringView>

#include <cstdint>
#include <memory>

class CCompoundStorage;
class QDebug;
class skDataList;
class skPrimitive;
namespace platform::storage {
class Stream;
}

class skData : public CObject
{
    TESSARO_DECLARE_SERIAL(skData)
public:
    // born of a creation thrown away with the redo history; died of an object without end.
    static constexpr std::uint32_t kNoStep = 0xFFFFFFFFu;

    skData() = default;
    skData(const skData&) = default;
    skData& operator=(const skData&) = default;

    // Slots in order.
    ~skData() override = default;
    void Serialize(CArchive& ar) override;
    virtual void AssertValid() const;
    virtual void Dump(QDebug& dc) const;
    virtual bool LoadSaveOle(CCompoundStorage& storage, bool save, int index);
    // Whether a list writes the object into its compound image. An object that
    // the image's loader cannot make again (no class word of its own) answers
    // false: it is rebuilt after opening, and an entry for it would only be
    // reported as unreadable.
    virtual bool HasImageForm() const { return true; }
    virtual void SetBornAtLast(const skDataList& list);
    virtual void SetBorn(const skDataList& list);
    virtual bool IsAlive(const skDataList& list) const;
    virtual bool IsBornAtOrAfter(const skDataList& list) const;
    virtual bool IsDeletedInLastStep(const skDataList& list) const;
    virtual std::uint32_t GetBorn() const;
    virtual void MarkDeleted(skDataList& list);
    virtual void ReviveIfDeletedAfter(const skDataList& list);
    virtual void KillIfBornAfter(const skDataList& list);
    virtual void ResetLife(const skDataList& list);
    virtual void Visit(std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d, std::intptr_t e);
    // The drawing object this is, or null: what every walk over a list asks of each member, far
    // cheaper than a cast across the program's libraries.
    virtual skPrimitive* AsPrimitive() { return nullptr; }

    std::uint32_t GetDied() const { return m_died; }

    // The storage conventions every writer follows. EnterStorage opens the
    // sub-storage (creating it when saving); CommitAndLeave commits the current
    // storage, releases it and returns to its parent. OpenStream opens the
    // stream (creating it when saving) and hands it over, or null.
    static bool EnterStorage(CCompoundStorage& storage, QStringView name, bool save);
    // The name of the storage of the index'th object of a list ("Data.<index>").
    static QString DataName(int index) { return QStringLiteral("Data.%1").arg(index); }
    static void CommitAndLeave(CCompoundStorage& storage);
    static std::shared_ptr<platform::storage::Stream> OpenStream(CCompoundStorage& storage, QStringView name,
                                                                 bool save);

    std::uint32_t m_born = 0;
    std::uint32_t m_died = kNoStep;
};
