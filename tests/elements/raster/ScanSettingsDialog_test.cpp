// The scan settings dialog over what a device offers: the resolutions it lists, an area it cannot
// scan refused with a message while the dialog stays, and the choices handed back after the scan
// button; what the device lacks is greyed.
#include "document/LibraryResourcesScope.h"
#include "elements/raster/ScanSettingsAnswer.h"

#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

using platform::scanner::ScanSettings;

namespace {

// The resolutions come as a range, 50 to 600, without a list. The current 120 falls between the
// usual steps, the area starts out equal to the bounds, and preview support is left at its
// default, which the dialog test relies on for the greyed button.
ScanSettings Device()
{
    ScanSettings s;
    s.modes = {QStringLiteral("Lineart"), QStringLiteral("Gray"), QStringLiteral("Color")};
    s.mode = QStringLiteral("Gray");
    s.minResolution = 50;
    s.maxResolution = 600;
    s.resolution = 120;
    s.hasArea = true;
    s.bounds = QRectF(0, 0, 210, 297);
    s.area = QRectF(0, 0, 210, 297);
    return s;
}

// setText replaces the whole text of the field and emits textChanged but not textEdited, so dialog
// code must not wait for textEdited to notice these entries.
void Type(CDialog& dialog, unsigned box, const QString& text)
{
    dialog.GetDlgItemAs<QLineEdit>(box)->setText(text);
}

} // namespace

TEST(ScanSettingsDialog, OffersTheDevicesResolutionsAndRefusesAreasItCannotScan)
{
    // With only a range, the current 120 is merged in order between the steps 100 and 150; the
    // minimum 50 is not offered for its own sake.
    EXPECT_EQ(ScanSettingsDialog::OfferedResolutions(Device()), (std::vector<double>{75, 100, 120, 150, 200, 300, 400, 600}));
    ScanSettings listed = Device();
    // A listed device offers just its own values, sorted upwards whatever order it gave them in.
    listed.resolutions = {300, 100};
    listed.resolution = 300;
    EXPECT_EQ(ScanSettingsDialog::OfferedResolutions(listed), (std::vector<double>{100, 300}));

    // An area equal to the bounds still fits, while one unit more is too wide. The last rectangle
    // has width and height 10 - 50 = -40, so it must be refused although all its corners lie
    // inside the bounds.
    const std::pair<QRectF, bool> areas[] = {
        {QRectF(0, 0, 210, 297), true},   {QRectF(10, 20, 50, 50), true},
        {QRectF(0, 0, 211, 297), false},  {QRectF(-1, 0, 50, 50), false},
        {QRectF(10, 10, 0, 50), false},   {QRectF(QPointF(50, 50), QPointF(10, 10)), false}, // left of right
    };
    for (const auto& [area, fits] : areas)
        EXPECT_EQ(ScanSettingsDialog::AreaFits(Device(), area), fits) << area.x() << "," << area.y() << " " << area.width();
}

TEST(ScanSettingsDialog, TheChoicesComeBackAfterTheScanButton)
{
    doctest::LibraryResourcesScope resources;
    if (!resources.Load())
        GTEST_SKIP() << "libRes.so is not built in this tree";
    QStringList messages;
    // The handler answers every message at once, as a real box would block the test, and keeps the
    // text for the checks below.
    const auto previous = platform::ui::setMessageBoxHandler([&messages](const platform::ui::MessageBoxRequest& r) {
        messages << r.text;
        return int(platform::ui::IDOK);
    });
    ScanSettingsDialog dialog(Device());
    bool refusedAndOpen = false;
    // This runs while DoModal is in progress. It presses the button only for the refused try; the
    // accepting press follows after it returns.
    const ScanSettingsAnswer answer([&](CDialog& shown) {
        EXPECT_EQ(shown.GetDlgItemAs<QComboBox>(ScanSettingsDialog::IDC_MODE)->currentText(), QStringLiteral("Gray"));
        EXPECT_EQ(shown.GetDlgItemAs<QComboBox>(ScanSettingsDialog::IDC_RESOLUTION)->currentText(), QStringLiteral("120"));
        EXPECT_EQ(shown.GetDlgItemText(ScanSettingsDialog::IDC_RIGHT), QStringLiteral("210.0"));
        EXPECT_FALSE(shown.GetDlgItem(ScanSettingsDialog::IDC_PREVIEW)->isEnabled()) << "the device has no preview";
        // Left beyond right: refused, and the dialog stays for a correction.
        Type(shown, ScanSettingsDialog::IDC_LEFT, QStringLiteral("300"));
        shown.GetDlgItemAs<QAbstractButton>(1)->click();
        // Taken here because visibility means nothing once DoModal has returned.
        refusedAndOpen = messages.size() == 1 && shown.isVisible();
        Type(shown, ScanSettingsDialog::IDC_LEFT, QStringLiteral("10"));
        Type(shown, ScanSettingsDialog::IDC_BOTTOM, QStringLiteral("148.5"));
        shown.GetDlgItemAs<QComboBox>(ScanSettingsDialog::IDC_MODE)->setCurrentText(QStringLiteral("Color"));
        shown.GetDlgItemAs<QComboBox>(ScanSettingsDialog::IDC_RESOLUTION)->setCurrentText(QStringLiteral("300"));
    });
    ASSERT_EQ(dialog.DoModal(), platform::ui::IDOK);
    platform::ui::setMessageBoxHandler(previous);
    EXPECT_TRUE(answer.Answered());
    EXPECT_TRUE(refusedAndOpen);
    // Still one message: the corrected area went through without another.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("読み取り範囲"))) << messages[0].toStdString();
    const ScanSettings& chosen = dialog.Settings();
    EXPECT_EQ(chosen.mode, QStringLiteral("Color"));
    EXPECT_EQ(chosen.resolution, 300.0);
    // Top 0 and right 210 were never typed, so they come back from the device's area.
    EXPECT_EQ(chosen.area, QRectF(QPointF(10, 0), QPointF(210, 148.5)));
}
