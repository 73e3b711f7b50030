// The part sheets' context that every opener takes from the document: the document's list and
// ceiling height with the program's share added after them, the extended-information page, the
// refresh after OK, and the storage-contents command for the sheet's part.
#include "DocumentFixture.h"

#include "document/DocCommandIds.h"
#include "document/PartSheetContextFor.h"
#include "document/contents/CPropertyInfo2Page.h"
#include "parts/part/skPart.h"

using namespace doctest;

namespace {

class PartSheetContextTest : public DocumentTest
{
protected:
    skPart* addPart(bool selected)
    {
        auto* part = new skPart();
        part->m_layer = document->GetCurrentLayer();
        add(part);
        if (selected)
            part->Select();
        return part;
    }
};

TEST_F(PartSheetContextTest, TheProgramCompletesTheDocumentsShareAndOkRefreshesTheDocument)
{
    document->Defaults().m_WallSettings.ceilingHeight = 2750.0;
    double ceilingSeen = 0.0;
    host.completePartSheet = [&](PartSheetContext& context) {
        ceilingSeen = context.settings.ceilingHeight;
        context.settings.editionType = 3;
        context.settings.enableUserProperty = true;
    };
    const PartSheetContext context = PartSheetContextFor(*document, nullptr);
    EXPECT_EQ(&context.list, &list());
    EXPECT_EQ(ceilingSeen, 2750.0) << "the program's share comes after the document's";
    EXPECT_EQ(context.settings.ceilingHeight, 2750.0);
    EXPECT_EQ(context.settings.editionType, 3);
    EXPECT_TRUE(context.settings.enableUserProperty);

    ASSERT_TRUE(context.makeExtendedInfoPage);
    const skPart* part = addPart(true);
    EXPECT_NE(dynamic_cast<CPropertyInfo2Page*>(context.makeExtendedInfoPage(*part).get()), nullptr);

    document->SetModifiedFlag(false);
    host.redraws = host.barRefreshes = 0;
    ASSERT_TRUE(context.changed);
    context.changed();
    EXPECT_TRUE(document->IsModified());
    EXPECT_GE(host.redraws, 1);
    EXPECT_EQ(host.barRefreshes, 1);
    EXPECT_TRUE(host.posted.empty());
}

// The command works on the one selected part: the sheet's part (its edited copy after OK) becomes
// it, whatever was selected when the sheet opened over the found-parts list.
TEST_F(PartSheetContextTest, StorageContentsOpenForTheSheetsPartAsTheOneSelection)
{
    skPart* other = addPart(true);
    skPart* edited = addPart(false);
    list().NextStep();
    auto* copy = static_cast<skPart*>(edited->Clone());
    list().ReplaceAt(list().GetObjects().Find(edited), edited, copy);

    const PartSheetContext context = PartSheetContextFor(*document, nullptr);
    ASSERT_TRUE(context.openStorageContents);
    context.openStorageContents(*edited);
    EXPECT_EQ(host.posted, std::vector<unsigned>{DocCmd::StorageContents});
    EXPECT_TRUE(copy->IsSelected());
    EXPECT_FALSE(other->IsSelected());
    EXPECT_EQ(list().CountSelected(), 1);

    // A part the list no longer holds alive opens nothing.
    host.posted.clear();
    skPart stray;
    context.openStorageContents(stray);
    EXPECT_TRUE(host.posted.empty());
    EXPECT_TRUE(copy->IsSelected());
}

} // namespace
