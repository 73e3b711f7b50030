// libQuayside.so loaded as the program loads it: by file name with dlopen, its exports bound by
// name, after the siblings were registered.

#include "appselect/Quayside.h"

#include "SiblingFixture.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace quaysidetest;

TEST(QuaysideLoad, TheLoadedLibraryFindsAndStartsTheSibling)
{
    Siblings siblings;
    const QString mosaix = siblings.program("mosaix/Mosaix");
    siblings.exchangeEntry(false, "Entry", 3, mosaix, QStringLiteral("/data/モザイクス\\"));

    void *library = dlopen(TESSARO_BIN_DIR "/libQuayside.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto select = reinterpret_cast<QYS_SelectApplicationFunction>(dlsym(library, "QYS_SelectApplication"));
    const auto run = reinterpret_cast<QYS_RunApplicationFunction>(dlsym(library, "QYS_RunApplication"));
    const auto dataPath = reinterpret_cast<QYS_GetDataPathFunction>(dlsym(library, "QYS_GetDataPath"));
    const auto setName = reinterpret_cast<QYS_SetApplicationNameFunction>(dlsym(library, "QYS_SetApplicationName"));
    ASSERT_TRUE(select && run && dataPath && setName);

    setName(u"テッサロ");
    char16_t path[260] = {}, name[260] = {};
    EXPECT_EQ(select(path, 260, name, 260, 0), 0);
    EXPECT_EQ(QString::fromUtf16(path), QStringLiteral("/data/モザイクス"));
    EXPECT_EQ(QString::fromUtf16(name), QString());
    EXPECT_EQ(dataPath(0, path, 260), 0);
    EXPECT_EQ(dataPath(2, path, 260), -1);
    EXPECT_EQ(run(0, u"/M"), 0);
    EXPECT_EQ(Siblings::startedWith(mosaix), QStringList{"/M"});
    // The program never unloads it; neither does this test.
}
