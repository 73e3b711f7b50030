// The part attribute CSV's save dialog remembers the character code chosen in its panel.
#include "document/DocumentFixture.h"
#include "document/LibraryResourcesScope.h"

#include "exchange/partsdata/CCodepageSelectFileDialog.h"
#include "platform/registry/ApplicationKey.h"

#include <QAbstractButton>

namespace {

// Runs the CSV save dialog with no user: SetUp installs a file-dialog handler that builds the
// dialog's panel, notes the checked button in shown, clicks the button in pick unless it is 0, and
// confirms with a fixed path. The test therefore sets pick before each DoModal and reads shown
// after it. Using a second dialog object shows that the choice comes back from the registry and
// not from the first object.
class CodepageSelectTest : public doctest::DocumentTest
{
protected:
    void SetUp() override
    {
        if (!resources.Load())
            GTEST_SKIP() << "libRes.so is not built in this tree";
        previous = FileDialogs::SetHandler([this](const FileDialogRequest& request) {
            QWidget host;
            platform::ui::DialogLayout panel;
            FileDialogAnswer answer;
            if (!FileDialogs::BuildPanel(request.panel, host, panel))
                return answer;
            // Read before the click below, so shown holds what the dialog offered and not what the
            // test picked.
            for (const unsigned id : {1815u, 1816u, 1817u})
                if (panel.control<QAbstractButton>(id)->isChecked())
                    shown = int(id);
            if (pick)
                panel.control<QAbstractButton>(pick)->click();
            request.panel.confirm(panel);
            answer.ok = true;
            answer.path = path("parts.csv");
            return answer;
        });
    }
    void TearDown() override
    {
        if (previous)
            FileDialogs::SetHandler(previous);
    }

    doctest::LibraryResourcesScope resources;
    FileDialogHandler previous;
    unsigned pick = 0;
    int shown = 0;
};

TEST_F(CodepageSelectTest, TheChosenCodeIsStoredAndOffersItselfNextTime)
{
    CCodepageSelectFileDialog first(QStringLiteral("CSV(*.csv)|*.csv||"));
    pick = CCodepageSelectFileDialog::IDC_UTF16;
    ASSERT_TRUE(first.DoModal());
    EXPECT_EQ(shown, 1815) << "Shift JIS without a stored choice";
    EXPECT_EQ(first.Encoding(), platform::text::TextEncoding::Utf16LE);
    const auto key = platform::registry::openApplicationSection(u"Others");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readDword(u"CSVCodepage"), 2u);

    CCodepageSelectFileDialog next(QStringLiteral("CSV(*.csv)|*.csv||"));
    // With 0 nothing is clicked, so the 2 in m_codepage can only be the stored choice.
    pick = 0;
    ASSERT_TRUE(next.DoModal());
    EXPECT_EQ(shown, 1817);
    EXPECT_EQ(next.m_codepage, 2);
}

} // namespace
