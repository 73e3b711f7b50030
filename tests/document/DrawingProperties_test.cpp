// Command 33116: the layout's property texts and settlement date in their dialog, kept
// as the defaults of new layouts when asked.
#include "DocumentFixture.h"
#include "LibraryResourcesScope.h"
#include "support/Waits.h"

#include "document/DocCommandIds.h"
#include "document/DocumentCommandMaps.h"
#include "document/skFilePropertyDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace doctest;

namespace {

// Runs the drawing properties command with its real modal dialog and checks what OK and Cancel
// leave in the document. Run prepares an answer before sending the command, because the command
// returns only after the dialog has closed; the answer's callback reads and edits the controls,
// then clicks the closing button. Values seen in the dialog are therefore copied into locals and
// checked afterwards. The host supplies the edition, which decides whether the office fields show,
// and the folder in which fprop.ini is looked up.
class PropertiesHost : public RecordingHost
{
public:
    int GetEditionType() const override { return edition; }
    QString GetCommonDataFolder() const override { return folder; }
    int edition = 0;
    QString folder;
};

class DrawingPropertiesTest : public DocumentTest
{
protected:
    ~DrawingPropertiesTest() override { UseHost(host); } // the document outlives this host
    void SetUp() override
    {
        // The dialog needs these resources. Skipping inside SetUp keeps the test body from
        // running, while the destructor still puts the base host back.
        if (!resources.Load())
            GTEST_SKIP() << "libRes.so is not built in this tree";
        properties.folder = files.path();
        UseHost(properties);
        // Mapped by hand, so the fixture's document answers this command in Run.
        DocumentCommandMaps::MapDrawingPropertiesCommand(*document);
    }
    // Runs the command; once the dialog shows, `fill` edits it and `button` ends it.
    void Run(const std::function<void(skFilePropertyDialog&)>& fill, unsigned button)
    {
        // Has to exist before OnCmdMsg is called: the call blocks in the dialog, and nothing after
        // it could close the dialog.
        testwait::ModalDialogAnswer answer([&](QWidget* widget) {
            auto* dialog = dynamic_cast<skFilePropertyDialog*>(widget);
            ASSERT_NE(dialog, nullptr) << "not the drawing properties";
            fill(*dialog);
            // Callers pass 1 to end with OK and 2 to end with Cancel.
            dialog->GetDlgItemAs<QPushButton>(button)->click();
        });
        EXPECT_TRUE(document->OnCmdMsg(DocCmd::DrawingProperties, nullptr));
        // Without this check, a command that opened no dialog would pass unnoticed.
        EXPECT_TRUE(answer.Answered());
    }
    static void Type(skFilePropertyDialog& dialog, int index, const QString& text)
    {
        // The index is that of the property text; kEdits turns it into the control's ID.
        dialog.GetDlgItemAs<QLineEdit>(skFilePropertyDialog::kEdits[std::size_t(index)])->setText(text);
    }
    static void Choose(skFilePropertyDialog& dialog, unsigned combo, const QString& text)
    {
        auto* box = dialog.GetDlgItemAs<QComboBox>(combo);
        // findText gives -1 for a text the box lacks, which clears the choice instead of reporting
        // an error, so callers must pass an entry exactly as it is shown.
        box->setCurrentIndex(box->findText(text));
    }

    PropertiesHost properties;
    LibraryResourcesScope resources;
};

TEST_F(DrawingPropertiesTest, OkTakesTheTextsAndADateCutToItsMonthAndCanKeepThemAsDefaults)
{
    properties.edition = 1;
    // A reference to the live state: the checks below see what OK wrote and, later, what
    // OnNewDocument loaded.
    CCorbelDocState& s = document->State();
    s.m_strFileProperty[0] = QStringLiteral("本社ビル");
    s.defaults.m_nSettleMonth = 3;
    s.defaults.m_nSettleDay = 31;
    document->SetModifiedFlag(false);
    QString shownName, shownMonth, caption, firstLabel;
    // Starts as the opposite of the expected result, so the check passes only if the callback
    // really ran.
    bool rentShown = false;
    Run(
        [&](skFilePropertyDialog& dialog) {
            shownName = dialog.GetDlgItemText(skFilePropertyDialog::IDC_FILE_NAME);
            shownMonth = dialog.GetDlgItemAs<QComboBox>(skFilePropertyDialog::IDC_MONTH)->currentText();
            caption = dialog.windowTitle();
            firstLabel = dialog.GetDlgItemText(skFilePropertyDialog::kFirstLabel);
            // isHidden tells whether this control itself was hidden, whatever the state of its
            // parent window.
            rentShown = !dialog.GetDlgItemAs<QLineEdit>(1071)->isHidden();
            Type(dialog, 1, QStringLiteral("3階平面図"));
            Type(dialog, 17, QStringLiteral("12000"));
            // The dialog accepts 2 and 31 as separate choices; the impossible date is corrected
            // only in what OK stores.
            Choose(dialog, skFilePropertyDialog::IDC_MONTH, QStringLiteral("2"));
            Choose(dialog, skFilePropertyDialog::IDC_DAY, QStringLiteral("31"));
            dialog.GetDlgItemAs<QCheckBox>(skFilePropertyDialog::IDC_SAVE_AS_DEFAULT)->setChecked(true);
        },
        1);
    EXPECT_EQ(shownName, document->GetTitle()) << "a layout without a file shows its title";
    EXPECT_EQ(shownMonth, QStringLiteral("3"));
    EXPECT_EQ(caption, QStringLiteral("オフィス/図面のプロパティ"));
    EXPECT_EQ(firstLabel, QStringLiteral("オフィス名(&A):"));
    EXPECT_TRUE(rentShown) << "the office edition shows the rent price";

    // Not edited in the dialog, so OK has to write it back unchanged.
    EXPECT_EQ(s.m_strFileProperty[0], QStringLiteral("本社ビル"));
    EXPECT_EQ(s.m_strFileProperty[1], QStringLiteral("3階平面図"));
    EXPECT_EQ(document->GetFilePropertyText(17), QStringLiteral("12,000円／坪"));
    EXPECT_EQ(s.defaults.m_nSettleMonth, 2);
    EXPECT_EQ(s.defaults.m_nSettleDay, 29) << "February keeps 29 days";
    EXPECT_TRUE(document->IsModified());

    // Kept as the defaults: a new layout starts from them.
    document->OnNewDocument();
    EXPECT_EQ(s.m_strFileProperty[1], QStringLiteral("3階平面図"));
    EXPECT_EQ(s.defaults.m_nSettleMonth, 2);
}

TEST_F(DrawingPropertiesTest, CancelChangesNothingAndOtherEditionsHideTheOfficeFields)
{
    // Written to the folder the host reports as common data, and before Run, so the dialog finds
    // it when it builds its labels.
    const QString ini = QDir(files.path()).filePath(QStringLiteral("fprop.ini"));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[FileProperty]\r\nProperty02=Sheet\r\n");
    file.close();
    document->State().m_strFileProperty[1] = QStringLiteral("before");
    document->SetModifiedFlag(false);
    QString label;
    // Both start as true, so that only a dialog which really hides the fields can turn them false.
    bool rentShown = true, dateShown = true;
    Run(
        [&](skFilePropertyDialog& dialog) {
            // Label IDs follow one another in property order, so the second label belongs to
            // property 1 and to the key Property02.
            label = dialog.GetDlgItemText(skFilePropertyDialog::kFirstLabel + 1);
            rentShown = !dialog.GetDlgItemAs<QLineEdit>(1071)->isHidden();
            dateShown = !dialog.GetDlgItemAs<QComboBox>(skFilePropertyDialog::IDC_MONTH)->isHidden();
            // Typed but then cancelled: neither the text nor the modified mark may reach the
            // document.
            Type(dialog, 1, QStringLiteral("after"));
        },
        2);
    // The file supplies only the word; the dialog adds the access key and the colon.
    EXPECT_EQ(label, QStringLiteral("Sheet(&B):")) << "fprop.ini renames the label";
    EXPECT_FALSE(rentShown);
    EXPECT_FALSE(dateShown);
    EXPECT_EQ(document->State().m_strFileProperty[1], QStringLiteral("before"));
    EXPECT_FALSE(document->IsModified());
}

TEST_F(DrawingPropertiesTest, AMonthLeftOpenClearsTheDay)
{
    properties.edition = 1;
    // Month 0 appears as the entry "--". The stored day 12 is still shown beside it, and OK then
    // stores the day as 0.
    document->State().defaults.m_nSettleMonth = 0;
    document->State().defaults.m_nSettleDay = 12;
    QString month, day;
    Run(
        [&](skFilePropertyDialog& dialog) {
            month = dialog.GetDlgItemAs<QComboBox>(skFilePropertyDialog::IDC_MONTH)->currentText();
            day = dialog.GetDlgItemAs<QComboBox>(skFilePropertyDialog::IDC_DAY)->currentText();
        },
        1);
    EXPECT_EQ(month, QStringLiteral("--"));
    EXPECT_EQ(day, QStringLiteral("12"));
    EXPECT_EQ(document->State().defaults.m_nSettleDay, 0);
    std::int32_t settleMonth = 0, settleDay = 0;
    // An open date stays stored as day 0, while callers of this getter receive a usable date in
    // its place.
    document->GetSettleMonthDay(settleMonth, settleDay);
    EXPECT_EQ(settleMonth, 3);
    EXPECT_EQ(settleDay, 31) << "the figures use 31 March";
}

} // namespace
