// The owning list of the document's contents sets of both kinds.
#pragma once

#include "document/contents/CContentsDataSet.h"
#include "document/contents/CSimpleDataList.h"

class CContentDataList : public CSimpleDataList
{
public:
    std::unique_ptr<CSimpleDataSet> CreateItem() const override { return std::make_unique<CContentsDataSet>(); }

    CContentsDataSet* GetSet(int index) const { return static_cast<CContentsDataSet*>(GetAt(index)); }
};
