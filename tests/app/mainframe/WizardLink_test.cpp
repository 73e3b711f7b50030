// The wizard programs seen from the main frame: the command line and environment a wizard gets,
// the frame disabled while it runs, and its answers over the frame's local socket.
#include "MainFrameFixture.h"
#include "support/Waits.h"

#include "app/mainframe/WizardLink.h"
#include "document/DocumentHost.h"
#include "platform/ui/WizardMessage.h"
#include "palettes/PaletteServices.h"
#include "palettes/skLayerTab.h"

#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

using namespace mainframetest;

namespace {

// Sends raw bytes to the frame's socket as a wizard would.
void sendRaw(const QString& socketPath, const QByteArray& bytes)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    ASSERT_TRUE(socket.waitForConnected(kWindowWaitMs)) << socket.errorString().toStdString();
    ASSERT_EQ(socket.write(bytes), bytes.size());
    while (socket.bytesToWrite() > 0)
        ASSERT_TRUE(socket.waitForBytesWritten(kWindowWaitMs)) << socket.errorString().toStdString();
    socket.disconnectFromServer();
}

// A stand-in wizard: writes its arguments and the socket variable, then waits a little.
QString fakeWizard(const QTemporaryDir& folder, const QString& name)
{
    const QString path = folder.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.args\"\n"
                 "echo \"$TESSARO_WIZARD_SOCKET\" >> \"$0.args\"\nsleep 0.3\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Services whose layers' parts folders lie in one folder, each named by its layer.
class LayerFolderServices : public IPaletteServices
{
public:
    explicit LayerFolderServices(const QString& root) : m_root(root) {}
    QString GetLayerFolder(int layer) const override { return QDir(m_root).filePath(QString::number(layer)); }

private:
    QString m_root;
};

// Starts a stand-in cabinet wizard; the path of the socket its answers go to.
QString launchCabinetWizard(CMainFrame& frame, const QTemporaryDir& folder)
{
    fakeWizard(folder, QStringLiteral("Wizard/Carvelle"));
    frame.LaunchWizard(2, QString(), QString());
    return frame.GetWizardLink().SocketPath();
}

// A frame on layer 3 with a stand-in cabinet wizard running, and the answers it takes and refuses.
struct AnsweringFrame
{
    AnsweringFrame(CMainFrame& frame, const QTemporaryDir& folder)
        : socket(launchCabinetWizard(frame, folder)), messages(&frame.GetWizardLink(), &WizardLink::wizardMessage),
          refused(&frame.GetWizardLink(), &WizardLink::refused)
    {
        frame.ChangeLayer(3, false);
    }
    QString socket;
    QSignalSpy messages, refused;
};

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

TEST(WizardLinkArguments, AreTheArgumentTheKeyAndTheWindowEachOfItsOwn)
{
    EXPECT_EQ(WizardLink::WizardArguments({}, QStringLiteral("Software\\Korvath\\Tessaro"), 1234),
              (QStringList{QStringLiteral("-R:Software\\Korvath\\Tessaro"), QStringLiteral("-H:1234")}));
    EXPECT_EQ(WizardLink::WizardArguments(QStringLiteral("/data/a b.m3d"), QStringLiteral("K\\T"), 7),
              (QStringList{QStringLiteral("/data/a b.m3d"), QStringLiteral("-R:K\\T"), QStringLiteral("-H:7")}));
}

// The palettes name the wizard they start; any other name is a program's path.
TEST(WizardLinkArguments, TheWizardsAreKnownByTheirProgramNames)
{
    const std::pair<const char*, int> cases[] = {{"Partwell", 0}, {"Optara", 1},  {"Carvelle", 2},
                                                 {"carvelle", -1}, {"Wizard/Carvelle", -1}, {"", -1},
                                                 {"/opt/tools/Partwell.sh", -1}};
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(CMainFrame::WizardKind(QString::fromLatin1(name)), kind) << name;
}

TEST_F(MainFrameTest, AWizardEndsTheInputModeAndTheEditionOfType2StartsNone)
{
    struct ModeViews : IDocumentViews
    {
        void SetSelectMode() override { ++selectModes; }
        int selectModes = 0;
    } host;
    DocumentHost::SetViews(&host);
    CMainFrame& f = Build();
    fakeWizard(app.folder, QStringLiteral("Wizard/Carvelle"));
    QSignalSpy finished(&f.GetWizardLink(), &WizardLink::wizardFinished);

    app.edition = 2;
    const int before = host.selectModes;
    f.SendCommand(40102);
    EXPECT_TRUE(f.isEnabled());
    EXPECT_EQ(host.selectModes, before);
    EXPECT_TRUE(f.GetWizardLink().SocketPath().isEmpty()) << "nothing was started";

    app.edition = 0;
    f.SendCommand(40102);
    EXPECT_FALSE(f.isEnabled());
    EXPECT_EQ(host.selectModes, before + 1);
    ASSERT_TRUE(finished.wait(kWindowWaitMs));

    // Without a document there is no mode to end.
    app.document = nullptr;
    f.LaunchWizard(2, QString(), QString());
    EXPECT_EQ(host.selectModes, before + 1);
    ASSERT_TRUE(finished.wait(kWindowWaitMs));
    DocumentHost::SetViews(nullptr);
}

// The socket's folder is this user's alone; a process of another user that reaches the socket
// all the same (here one that keeps the right to pass file permissions) is refused by its
// credentials, and its answer changes nothing.
TEST_F(MainFrameTest, AnAnswerFromAnotherUserIsRefused)
{
    if (getuid() != 0)
        GTEST_SKIP() << "sending as another user needs root to start a process under another uid";
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/setpriv")))
        GTEST_SKIP() << "setpriv (util-linux) is not installed";
    CMainFrame& f = Build();
    AnsweringFrame a(f, app.folder);
    ASSERT_FALSE(a.socket.isEmpty());

    // The user "nobody" connects, sends the cabinet's answer and waits until it is dropped (the
    // drop may come before or while it sends).
    static const char script[] =
        "import socket, sys\n"
        "c = socket.socket(socket.AF_UNIX)\n"
        "c.connect(sys.argv[1])\n"
        "try:\n"
        "    c.sendall(bytes.fromhex(sys.argv[2]))\n"
        "    c.settimeout(10)\n"
        "    while c.recv(16): pass\n"
        "except (BrokenPipeError, ConnectionResetError):\n"
        "    pass\n";
    QProcess other;
    other.start(QStringLiteral("/usr/bin/setpriv"),
                {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                 QStringLiteral("--inh-caps=+dac_override"), QStringLiteral("--ambient-caps=+dac_override"),
                 QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"), QString::fromLatin1(script), a.socket,
                 QString::fromLatin1(wizardmessage::encode(2053, 1).toHex())});
    ASSERT_TRUE(a.refused.wait(kWindowWaitMs)) << other.readAllStandardError().constData();
    EXPECT_TRUE(a.refused.last().value(0).toString().contains(QStringLiteral("another user")));
    ASSERT_TRUE(testwait::Ends(other));
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().constData();
    QTest::qWait(100);
    EXPECT_TRUE(a.messages.isEmpty());
    EXPECT_EQ(f.GetCurrentLayer(), 3);

    // The same answer from this user is taken, and is the only one.
    sendRaw(a.socket, wizardmessage::encode(2053, 1));
    ASSERT_TRUE(a.messages.wait(kWindowWaitMs));
    EXPECT_EQ(a.messages.size(), 1);
    EXPECT_EQ(f.GetCurrentLayer(), 5);
}

TEST_F(MainFrameTest, TheCabinetWizardRunsWithItsArgumentsWhileTheFrameWaits)
{
    CMainFrame& f = Build();
    const QString wizard = fakeWizard(app.folder, QStringLiteral("Wizard/Carvelle"));
    f.SendCommand(40102);
    EXPECT_FALSE(f.isEnabled());
    QSignalSpy finished(&f.GetWizardLink(), &WizardLink::wizardFinished);
    ASSERT_TRUE(finished.wait(kWindowWaitMs));
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.isEnabled());
    const QStringList lines = readLines(wizard + QStringLiteral(".args"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("-R:")));
    EXPECT_EQ(lines[1], QStringLiteral("-H:%1").arg(qint64(f.winId())));
    EXPECT_EQ(lines[2], f.GetWizardLink().SocketPath());
    // Only this user may reach the socket's folder.
    const QFileInfo folder(QFileInfo(lines[2]).absolutePath());
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), QFile::Permissions());

    // A program of a plug-in (slot 102) with its own argument.
    const QString other = fakeWizard(app.folder, QStringLiteral("Other/tool"));
    f.LaunchWizard(5, other, QStringLiteral("plan 1.kvp"));
    ASSERT_TRUE(finished.wait(kWindowWaitMs));
    EXPECT_EQ(readLines(other + QStringLiteral(".args")).value(0), QStringLiteral("plan 1.kvp"));
}

TEST_F(MainFrameTest, TheWizardsFindTheirLayersFavouritesFolderMadeBeforeTheyStart)
{
    CMainFrame& f = Build();
    QTemporaryDir catalogue;
    LayerFolderServices services(catalogue.path());
    IPaletteServices* previous = PaletteServices::Set(&services);
    ASSERT_TRUE(QDir(catalogue.path()).mkpath(QStringLiteral("5")));
    ASSERT_TRUE(QDir(catalogue.path()).mkpath(QStringLiteral("12/FAVORITE")));
    const QString keep = catalogue.filePath(QStringLiteral("12/FAVORITE/old.m3d"));
    QFile old(keep);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    fakeWizard(app.folder, QStringLiteral("Wizard/Carvelle"));
    fakeWizard(app.folder, QStringLiteral("Wizard/Partwell"));
    QSignalSpy finished(&f.GetWizardLink(), &WizardLink::wizardFinished);

    // The cabinet wizard saves into the parts layer's favourites: a new catalogue has none yet.
    f.SendCommand(40102);
    EXPECT_TRUE(QFileInfo::exists(catalogue.filePath(QStringLiteral("5/FAVORITE/Tabname.txt"))));
    ASSERT_TRUE(finished.wait(kWindowWaitMs));
    // A favourites folder that is there stays as it is.
    f.SendCommand(40100);
    ASSERT_TRUE(finished.wait(kWindowWaitMs));
    EXPECT_TRUE(QFileInfo::exists(keep));
    EXPECT_FALSE(QFileInfo::exists(catalogue.filePath(QStringLiteral("12/FAVORITE/Tabname.txt"))));
    PaletteServices::Set(previous);
}

TEST_F(MainFrameTest, AWizardThatCannotStartLeavesTheFrameEnabled)
{
    CMainFrame& f = Build();
    f.LaunchWizard(2, QString(), QString());
    EXPECT_TRUE(f.isEnabled());
    ASSERT_FALSE(app.log.isEmpty());
    EXPECT_TRUE(app.log.last().contains(QStringLiteral("Carvelle")));
}

TEST_F(MainFrameTest, TheCabinetAnswerShowsThePartsLayersFavouritesAndBadRecordsAreRefused)
{
    CMainFrame& f = Build();
    AnsweringFrame a(f, app.folder);
    ASSERT_FALSE(a.socket.isEmpty());

    sendRaw(a.socket, wizardmessage::encode(2053, 7));
    ASSERT_TRUE(a.messages.wait(kWindowWaitMs));
    EXPECT_EQ(f.GetCurrentLayer(), 3); // ignored

    for (const QByteArray& bad : {QByteArray("KVWZ\x05\x08"), QByteArray("XXXX") + wizardmessage::encode(2053, 1).mid(4),
                                  wizardmessage::encode(2053, 1) + "more"}) {
        sendRaw(a.socket, bad);
        if (bad.size() < wizardmessage::kRecordSize) {
            QTest::qWait(100);
            continue;
        }
        ASSERT_TRUE(a.refused.wait(kWindowWaitMs));
    }
    EXPECT_EQ(a.messages.size(), 1);
    EXPECT_EQ(f.GetCurrentLayer(), 3);

    sendRaw(a.socket, wizardmessage::encode(2053, 1));
    ASSERT_TRUE(a.messages.wait(kWindowWaitMs));
    EXPECT_EQ(f.GetCurrentLayer(), 5);
    EXPECT_EQ(f.GetLayerTab()->GetSelectedTab(), app.layers.GetLayerIndex(5));
    EXPECT_EQ(app.document->GetCurrentLayer(), 5) << "the part would be placed on the previous layer";
    sendRaw(a.socket, wizardmessage::encode(2053, 0));
    ASSERT_TRUE(a.messages.wait(kWindowWaitMs));
    EXPECT_EQ(f.GetCurrentLayer(), 12);
    EXPECT_EQ(app.document->GetCurrentLayer(), 12);
}

// An answer may carry a data block (its count, then the bytes): the plug-ins get the bytes and
// their count through event 102; a count larger than what arrived, or bytes beyond it, refuse
// the answer; an answer without a block gives a null buffer and 0.
TEST_F(MainFrameTest, AnAnswersDataBlockReachesThePlugInsWhole)
{
    app.customizer = &customizer;
    QByteArray seen;
    quint64 count = 99;
    customizer.answer = [&](tagCUSTOMEVENT& record, int event) {
        if (event != 102)
            return;
        count = record.Value6;
        seen = record.Value1 ? QByteArray(reinterpret_cast<const char*>(std::uintptr_t(record.Value1)), int(count))
                             : QByteArray();
    };
    CMainFrame& f = Build();
    const QString socket = launchCabinetWizard(f, app.folder);
    ASSERT_FALSE(socket.isEmpty());
    QSignalSpy messages(&f.GetWizardLink(), &WizardLink::wizardMessage);
    QSignalSpy refused(&f.GetWizardLink(), &WizardLink::refused);

    sendRaw(socket, wizardmessage::encode(2049, 3, QByteArray("layout\0data", 11)));
    ASSERT_TRUE(messages.wait(kWindowWaitMs));
    EXPECT_EQ(seen, QByteArray("layout\0data", 11));
    EXPECT_EQ(count, 11u);

    sendRaw(socket, wizardmessage::encode(2049, 3, QByteArray()));
    ASSERT_TRUE(messages.wait(kWindowWaitMs));
    EXPECT_EQ(count, 0u);

    sendRaw(socket, wizardmessage::encode(2049, 3));
    ASSERT_TRUE(messages.wait(kWindowWaitMs));
    EXPECT_TRUE(seen.isNull());
    EXPECT_EQ(count, 0u);

    QByteArray cut = wizardmessage::encode(2049, 3, QByteArray(100, 'x'));
    cut.chop(40);
    sendRaw(socket, cut);
    ASSERT_TRUE(refused.wait(kWindowWaitMs));
    sendRaw(socket, wizardmessage::encode(2049, 3, QByteArray("ab")) + "c");
    ASSERT_TRUE(refused.wait(kWindowWaitMs));
    QByteArray huge = wizardmessage::encode(2049, 3, QByteArray());
    qToLittleEndian<qint32>(wizardmessage::kMaxDataBlock + 1, huge.data() + wizardmessage::kRecordSize);
    sendRaw(socket, huge);
    ASSERT_TRUE(refused.wait(kWindowWaitMs));
    EXPECT_EQ(messages.size(), 3);
}

TEST(WizardMessage, TheDataBlockIsReadOnlyWhenItsCountMatches)
{
    int length = -1;
    EXPECT_EQ(wizardmessage::ReadWizardMemoryMap(QByteArray("\x03\0\0\0abc", 7), &length), QByteArray("abc"));
    EXPECT_EQ(length, 3);
    for (const QByteArray& bad : {QByteArray("\x03\0\0\0ab", 6), QByteArray("\x01\0\0\0ab", 6), QByteArray("\xff\xff\xff\xff", 4),
                                  QByteArray("\x01\0", 2), QByteArray()}) {
        length = -1;
        EXPECT_FALSE(wizardmessage::ReadWizardMemoryMap(bad, &length)) << bad.toHex().constData();
        EXPECT_EQ(length, 0);
    }
    EXPECT_EQ(wizardmessage::ReadWizardMemoryMap(QByteArray(4, '\0'), nullptr), QByteArray());
}
