// The companions' own dialog templates as a user sees them on the X display (see TemplateFit.h):
// the cabinet wizard's, Quillet's and the content updater's.
#include "Lang/Jp/TemplateFit.h"
#include "platform/resource/ResData.h"
#include "platform/ui/LibraryResources.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

// Runs the shared template check over the resource data of three companions, each reached through
// its own accessor function. The test builds a ResourceLibrary from the data, wraps it in a
// LibraryResources and passes both to TemplateFaults, whose list of faults must come back empty.
const ResData* CarvelleResourceData();
const ResData* QuilletResourceData();
const ResData* CbupdResourceData();

namespace {

TEST(CompanionDialogTemplates, EveryControlLiesInsideItsDialogClearOfItsNeighboursAndShowsItsText)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "the fonts as the X display draws them";
    const std::pair<const char*, const ResData*> companions[] = {
        {"Carvelle", CarvelleResourceData()}, {"Quillet", QuilletResourceData()}, {"CBUPD", CbupdResourceData()}};
    for (const auto& [name, data] : companions) {
        const auto library = platform::resource::ResourceLibrary::fromData(*data, QString::fromLatin1(name));
        ASSERT_TRUE(library) << name;
        // A library without dialogs would yield no faults and pass the check below unexamined, so
        // an empty one fails here.
        EXPECT_FALSE(library->dialogIds().empty()) << name;
        const platform::ui::LibraryResources module(*library);
        const QStringList faults = templatefit::TemplateFaults(*library, &module);
        EXPECT_TRUE(faults.isEmpty()) << name << ": " << faults.size() << " faults:\n"
                                      << faults.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
