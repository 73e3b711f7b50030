// Command 57612: a copy of the layout, under its own name, handed to the mail program; the
// document and its file stay as they were.
#include "DocumentFixture.h"

#include "document/DocCommandIds.h"
#include "document/DocumentCommandMaps.h"
#include "elements/polyline/skPolyline.h"
#include "platform/ui/CmdUI.h"

using namespace doctest;

namespace {

// Drives the send-mail command against a host that records the hand-over instead of starting a
// mail program. The fixture installs that host, maps the command and adds one polyline; the tests
// then send the command through OnCmdMsg and compare what the host kept with the document. The
// attachment's bytes are read during the hand-over, because a failed start removes the copy before
// control returns to the test.
class MailHost : public RecordingHost
{
public:
    bool CanSendMail() const override { return installed; }
    bool SendMailWithAttachment(const QString& path) override
    {
        attachment = path;
        attachmentBytes = fileBytes(path);
        return starts;
    }
    static QByteArray fileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool installed = true;
    bool starts = true;
    QString attachment;
    QByteArray attachmentBytes;
};

class MailEnableProbe : public CCmdUI
{
public:
    void Enable(bool on) override { enabled = on; }
    // Starts true, so false can only come from an Enable call.
    bool enabled = true;
};

class SendMailTest : public DocumentTest
{
protected:
    SendMailTest()
    {
        UseHost(mail);
        DocumentCommandMaps::MapSendMailCommand(*document);
        add(new skPolyline(5, 0, 2, 0, std::vector<skPoint>{{0, 0}, {1000, 0}}));
    }
    ~SendMailTest() override
    {
        // Removes the copy's whole folder. With no hand-over the path is empty, and QDir would
        // then end up on the current directory, so that case must be skipped.
        if (!mail.attachment.isEmpty())
            QDir(QFileInfo(mail.attachment).path()).removeRecursively();
        UseHost(host); // the document outlives this host
    }
    // Passing a CCmdUI asks for the command's state; Send passes null to run it.
    bool Enabled()
    {
        MailEnableProbe ui;
        ui.m_nID = DocCmd::FileSend;
        EXPECT_TRUE(document->OnCmdMsg(DocCmd::FileSend, &ui));
        return ui.enabled;
    }
    void Send() { EXPECT_TRUE(document->OnCmdMsg(DocCmd::FileSend, nullptr)); }
    // The attachment read into a document of its own: its live objects.
    int ObjectsIn(const QByteArray& bytes)
    {
        // The copy is application.document only while it reads. A failed read gives -1, which
        // cannot be mistaken for an empty layout.
        auto copy = std::make_unique<CCorbelDoc>();
        application.document = copy.get();
        const bool read = copy->LoadLayoutBytes(bytes);
        application.document = document.get();
        return read ? copy->GetPrimitiveList()->CountAlive() : -1;
    }

    MailHost mail;
};

TEST_F(SendMailTest, ANewLayoutGoesAsUntitledAndStaysUnsavedAndChanged)
{
    document->SetModifiedFlag(true);
    EXPECT_TRUE(Enabled());
    Send();
    ASSERT_FALSE(mail.attachment.isEmpty());
    EXPECT_EQ(QFileInfo(mail.attachment).fileName(), document->GetTitle() + QStringLiteral(".Q3D"));
    EXPECT_EQ(ObjectsIn(mail.attachmentBytes), 1);
    EXPECT_TRUE(document->GetPathName().isEmpty());
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(mail.messages.isEmpty());
}

TEST_F(SendMailTest, ASavedLayoutGoesAsAFreshCopyUnderItsOwnName)
{
    const QString own = path(QStringLiteral("plan.q3d"));
    ASSERT_TRUE(document->DoSave(own, true));
    document->SetModifiedFlag(false);
    const QByteArray before = fileBytes(own);
    Send();
    EXPECT_EQ(QFileInfo(mail.attachment).fileName(), QStringLiteral("plan.q3d"));
    // The names match, so only the differing folder proves that a copy was sent.
    EXPECT_NE(QFileInfo(mail.attachment).absoluteFilePath(), QFileInfo(own).absoluteFilePath());
    EXPECT_EQ(ObjectsIn(mail.attachmentBytes), 1);
    EXPECT_EQ(fileBytes(own), before) << "the layout's own file is not touched";
    EXPECT_EQ(document->GetPathName(), own);
    EXPECT_FALSE(document->IsModified());
}

TEST_F(SendMailTest, WithoutAMailProgramNothingIsOfferedAndAFailedStartSaysSo)
{
    mail.installed = false;
    EXPECT_FALSE(Enabled());
    // The command still counts as handled when no mail program is installed, but nothing reaches
    // the host.
    Send();
    EXPECT_TRUE(mail.attachment.isEmpty());

    mail.installed = true;
    mail.starts = false;
    Send();
    // The host records the path even when it refuses, which lets the next check look for the file
    // there.
    ASSERT_FALSE(mail.attachment.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(mail.attachment)) << "the copy is removed when nothing took it";
    EXPECT_EQ(mail.messages, QStringList{DocumentMessages::Text(DocumentMessages::MailNotStarted)});
}

} // namespace
