// A program folder of its own for tests that start the application: the user's and the
// machine's settings in a temporary folder, message boxes recorded, and windows that record what
// start-up asks of them.
#pragma once

#include "app/shell/CCorbelApp.h"
#include "app/shell/IAppWindows.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

class RecordingWindows : public IAppWindows
{
public:
    bool CreateMainFrame(CCorbelDoc&) override
    {
        calls << "frame";
        return frameOk;
    }
    void ShowMainFrame(bool maximized, int layer) override
    {
        calls << QStringLiteral("show %1 %2").arg(maximized).arg(layer);
    }
    void ShowSplash(const QString&) override { calls << "splash"; }
    int RunStartWizard(CCorbelDoc&) override
    {
        calls << "wizard";
        return wizardResult;
    }
    QStringList calls;
    bool frameOk = true;
    int wizardResult = 1;
};

class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        platform::registry::setMachineDataFolder(m_dir.filePath("machine"));
        platform::registry::resetApplicationKeyPath();
        m_previous = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& r) {
            messages << r.text;
            if (answers.empty())
                return int(platform::ui::IDOK);
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
        QDir(m_dir.path()).mkpath("program/Customizer");
        QDir(m_dir.path()).mkpath("temp");
    }
    void TearDown() override
    {
        platform::ui::setMessageBoxHandler(m_previous);
        qputenv("XDG_CONFIG_HOME", m_savedConfig);
        platform::registry::setMachineDataFolder({});
        platform::registry::resetApplicationKeyPath();
    }
    // A program folder with the built resources and the shipped data files.
    void InstallProgram()
    {
        for (const char* name : {"libRes.so", "LayerDef.dat", "typedef.mwc", "cbfit.dat", "cbsymbol.dat"})
            QFile::link(QStringLiteral(TESSARO_BIN_DIR "/") + name, Program(name));
        // The colour samples of the default colours.
        QDir(m_dir.path()).mkpath("program/data");
        QFile::link(QStringLiteral(TESSARO_BIN_DIR "/data/color"), Program("data/color"));
    }
    QString Program(const QString& name = {}) const { return m_dir.filePath("program/" + name); }
    CCorbelApp::Options Options(QStringList arguments = {}) const
    {
        CCorbelApp::Options options;
        options.programFolder = Program();
        options.systemTemp = m_dir.filePath("temp");
        options.userDataRoot = m_dir.filePath("share");
        options.arguments = arguments;
        return options;
    }

    QTemporaryDir m_dir;
    QByteArray m_savedConfig;
    platform::ui::MessageBoxHandler m_previous;
    QStringList messages;
    std::deque<int> answers; // the message boxes' answers in turn, then OK
    RecordingWindows windows;
};
