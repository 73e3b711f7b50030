// The sibling application lookup in the machine registry: the highest level
// whose executable exists wins, a missing key or executable reports none.
#include "app/services/ExchangeApp.h"

#include "platform/registry/RegistryKey.h"
#include "platform/registry/RegistryStore.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/LibraryResources.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace {

using platform::registry::Hive;
using platform::registry::Key;

// Keeps the lookup away from the real machine: the registry's machine data, the user configuration
// and the executables each get their own temporary folder.
class ExchangeAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping leaves SetUp at once, but TearDown still runs, so it has to cope with members
        // that were never set.
        if (!QFileInfo::exists(QStringLiteral(TESSARO_BIN_DIR "/libRes.so")))
            GTEST_SKIP() << "libRes.so is not built in this tree";
        library = platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR));
        source = std::make_unique<platform::ui::LibraryResources>(*library);
        previous = platform::ui::setResourceSource(source.get());
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        platform::registry::setMachineDataFolder(machine.path());
    }
    void TearDown() override
    {
        // Null after a skip. The resource source was then not replaced and there is nothing to put
        // back.
        if (source)
            platform::ui::setResourceSource(previous);
        platform::registry::setMachineDataFolder({});
    }

    // An installation entry; its executable is made when `exists`.
    void Install(const QString& name, quint32 level, bool exists, const QString& folderSuffix = {})
    {
        const QString exe = QDir(programs.path()).filePath(name + ".bin");
        if (exists) {
            QFile file(exe);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const auto key = Key::create(Hive::LocalMachine,
                                     QStringLiteral("SOFTWARE\\KORVATH\\モザイクス\\ExchangeInfo\\") + name);
        ASSERT_TRUE(key.has_value());
        key->setDword(u"Level", level);
        key->setString(u"Exe", exe);
        key->setString(u"Path", QStringLiteral("C:\\Apps\\") + name + folderSuffix);
    }

    // Declared before source, which is built on it, so it is destroyed after source.
    std::unique_ptr<platform::resource::ResourceLibrary> library;
    std::unique_ptr<platform::ui::LibraryResources> source;
    platform::ui::ResourceSource* previous = nullptr;
    QTemporaryDir config;
    QTemporaryDir machine;
    QTemporaryDir programs;
};

TEST_F(ExchangeAppTest, NoKeyMeansNotInstalled)
{
    // The stale texts show that a failed lookup clears both fields instead of leaving the caller's
    // old values.
    ExchangeApp app{"stale", "stale"};
    EXPECT_FALSE(FindExchangeApp(app));
    EXPECT_TRUE(app.executable.isEmpty());
    EXPECT_TRUE(app.folder.isEmpty());
}

TEST_F(ExchangeAppTest, HighestLevelWithAnExistingExecutableWins)
{
    // The suffix literal is two backslashes, so the stored path ends in both of them. With levels
    // 2, 3 and 0 and all three executables present, B is chosen.
    Install("A", 2, true, "\\\\");
    Install("B", 3, true);
    Install("C", 0, true);
    ExchangeApp app;
    ASSERT_TRUE(FindExchangeApp(app));
    EXPECT_TRUE(app.executable.endsWith("B.bin"));
    EXPECT_EQ(app.folder, QStringLiteral("C:\\Apps\\B"));

    // Only the executable goes. B's key still says level 3, yet the lookup passes it over and
    // takes A at level 2.
    QFile::remove(QDir(programs.path()).filePath("B.bin"));
    ASSERT_TRUE(FindExchangeApp(app));
    EXPECT_TRUE(app.executable.endsWith("A.bin"));
    EXPECT_EQ(app.folder, QStringLiteral("C:\\Apps\\A")) << "trailing backslashes removed";

    // C.bin is still on disk here, but its entry has level 0, and the lookup is expected not to
    // accept that level.
    QFile::remove(QDir(programs.path()).filePath("A.bin"));
    EXPECT_FALSE(FindExchangeApp(app)) << "no executable exists: not installed";
}

} // namespace
