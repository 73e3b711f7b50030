// Removing the maker attributes: asked first, every master's product texts and every part's
// price cleared, and the document marked modified so that the change is saved.
#include "document/DocumentFixture.h"

#include "exchange/commands/MakerAttributes.h"
#include "parts/master/skPartMaster.h"
#include "parts/master/skPartMasterArray.h"
#include "parts/part/skPart.h"

using namespace doctest;

namespace {

// Runs the removal command on a document holding one master and one part placed from it. The test
// replaces the message box with a handler that records each text and takes its reply from answers,
// then runs the command twice: refused first, agreed to second. The same master is inspected after
// both runs, so the command has to edit it in place.
class MakerAttributesTest : public DocumentTest
{
protected:
    skPart* PlacePart()
    {
        auto* master = new skPartMaster;
        master->FilePath = QStringLiteral("Parts\\desk.m3d");
        master->Maker = QStringLiteral("メーカー");
        master->Name1 = QStringLiteral("机");
        master->Number1 = QStringLiteral("D-1");
        master->Spec = QStringLiteral("W1200");
        master->Class1 = QStringLiteral("デスク");
        master->Price = QStringLiteral("オープン");
        document->AddPartMaster(master);
        auto* part = new skPart(master, 0, 3, nullptr, 0.0, 0.0);
        part->SetPrice(25000.0);
        add(part);
        return part;
    }
    QList<int> answers;
};

TEST_F(MakerAttributesTest, TheUserIsAskedAndTheChangeMarksTheDocument)
{
    skPart* part = PlacePart();
    // Cleared after the part is placed, so that a set flag later can only come from the command.
    document->SetModifiedFlag(false);
    platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& request) {
        boxes.append(request.text);
        // With the list used up, the closing notice is answered with OK.
        return answers.isEmpty() ? int(platform::ui::IDOK) : answers.takeFirst();
    });

    answers = {platform::ui::IDNO};
    MakerAttributes::OnDeleteMakerAttributes(*document);
    const skPartMaster* master = document->GetPartMasters().GetAt(0);
    EXPECT_EQ(master->Maker, QStringLiteral("メーカー"));
    EXPECT_FALSE(document->IsModified());

    answers = {platform::ui::IDYES};
    MakerAttributes::OnDeleteMakerAttributes(*document);
    EXPECT_TRUE(master->Maker.isEmpty());
    EXPECT_TRUE(master->Name1.isEmpty());
    EXPECT_TRUE(master->Number1.isEmpty());
    EXPECT_TRUE(master->Spec.isEmpty());
    EXPECT_EQ(master->Class1, QStringLiteral("デスク")) << "only the maker's texts go";
    // The master's price is text and becomes "0.0", not an empty string; the part's own 25000.0 is
    // a separate number.
    EXPECT_EQ(master->Price, QStringLiteral("0.0"));
    EXPECT_EQ(part->m_price, 0.0);
    EXPECT_TRUE(document->IsModified());
    // One question from the refused run, then a question and a notice from the second: refusing
    // shows no notice.
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes[2], QStringLiteral("メーカー属性を削除しました"));
}

} // namespace
