// The record of one of the document's 14 layers: its name, whether it is
// visible, whether its objects may be edited, and the layer tab under which
// it becomes editable.
#pragma once

#include "platform/classlib/Object.h"

#include <QString>

#include <cstdint>

class CCompoundStorage;
class QDebug;

class skLayer : public CObject
{
    TESSARO_DECLARE_SERIAL(skLayer)
public:
    static constexpr int kLayerCount = 14;

    skLayer() = default;

    // Slots in order.
    ~skLayer() override = default;
    void Serialize(CArchive& ar) override;
    virtual void AssertValid() const;
    virtual void Dump(QDebug& dc) const;
    // Streams "Layer.%d" (name and flags) and "Layer2.%d" (tab) directly in
    // the given storage; a stream that cannot be opened or made is skipped.
    virtual bool LoadSaveOle(CCompoundStorage& storage, bool save, int index);

    // Visible by either flag.
    bool IsDisplayed() const { return m_visible != 0 || m_forcedVisible != 0; }

    std::int32_t m_tab = -1;
    QString m_name;
    std::int32_t m_visible = 1;
    std::int32_t m_editable = 1;
    std::int32_t m_forcedVisible = 0;
};
