// Every dialog template of the resource library as a user sees it on the X display (see
// TemplateFit.h).
#include "Lang/Jp/TemplateFit.h"
#include "elements/ResourceDialogTest.h"

#include <QGuiApplication>

namespace {

class DialogTemplates : public elementtest::ResourceDialogTest
{
};

TEST_F(DialogTemplates, EveryControlLiesInsideItsDialogClearOfItsNeighboursAndShowsItsText)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "the fonts as the X display draws them";
    ASSERT_GT(library->dialogIds().size(), 100u);
    const QStringList faults = templatefit::TemplateFaults(*library);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
