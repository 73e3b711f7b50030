// The dialogs and the account's figures, driven in-process against the local service.
#include "converter/app/AccountDialogs.h"
#include "converter/app/FolderDialog.h"
#include "converter/app/FreeAreaCheck.h"
#include "converter/app/QRCodeDialog.h"
#include "converter/app/QuilletDlg.h"
#include "converter/app/QuilletResources.h"
#include "converter/app/StartDialog.h"
#include "converter/app/UploadDialog.h"
#include "converter/job/UploadArchive.h"
#include "converter/service/AerieServer.h"
#include "converter/service/QuilletApp.h"
#include "converter/service/ServiceClient.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ResourceSource.h"

#include <QDate>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using converter_test::AerieServer;

// The boxes shown, answered from a queue (OK when it runs dry).
class Boxes {
public:
    Boxes()
    {
        m_previous = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& request) {
            texts << request.text;
            return answers.isEmpty() ? int(platform::ui::IDOK) : answers.takeFirst();
        });
    }
    ~Boxes() { platform::ui::setMessageBoxHandler(m_previous); }
    QStringList texts;
    QList<int> answers;

private:
    platform::ui::MessageBoxHandler m_previous;
};

class QuilletDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTheApp();
        platform::ui::setResourceSource(&QuilletResources());
    }
    void TearDown() override { ResetTheApp(); }

    // An item of the free area, uploaded as the job uploads one.
    void uploadFreeItem(const QString& name)
    {
        QTemporaryDir staging;
        QDir(staging.path()).mkpath("300_iphonetemp");
        for (const char* file : {"300_iphonetemp/house.aer", "300_iphonetemp/property.txt"}) {
            QFile f(staging.filePath(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        const QString archive = staging.filePath("300_iphonetemp.zip");
        ASSERT_TRUE(PackFolder(staging.filePath("300_iphonetemp"), archive));
        const QString thumbnail = staging.filePath("thumbnail.png");
        QImage(8, 8, QImage::Format_RGB32).save(thumbnail);
        QString message;
        ASSERT_EQ(ServiceClient(QString()).Upload(message, QStringLiteral("登録者"), name, archive, thumbnail, nullptr,
                                                  nullptr),
                  1)
            << message.toStdString();
    }
};

TEST_F(QuilletDialogs, AccountFigures)
{
    CQuilletApp& app = theApp();
    app.account.limitCount = 10;
    app.account.usedCount = 12;
    EXPECT_EQ(app.GetItemsLeft(), -2);
    EXPECT_EQ(app.GetDaysLeft(), 0);  // no limit date
    const QDateTime midnight = QDate::currentDate().startOfDay();
    const std::pair<qint64, qint64> cases[] = {
        {36 * 3600, 1}, {-12 * 3600, 0}, {0, 0}, {24 * 3600, 1}, {-24 * 3600, -1}, {10 * 24 * 3600 + 60, 10}};
    for (const auto& [seconds, days] : cases) {
        app.account.limitDate.value = midnight.addSecs(seconds);
        EXPECT_EQ(app.GetDaysLeft(), days) << seconds;
    }
    QWidget dialog;
    app.SetDialogCaption(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("スマートフォンで見る"));
    app.title = QStringLiteral("テッサロ");
    app.SetDialogCaption(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("テッサロ"));
}

TEST_F(QuilletDialogs, LoginShowsTheRefusalUnlessQuiet)
{
    AerieServer server;
    Boxes boxes;
    CQuilletApp& app = theApp();
    EXPECT_EQ(app.Login("taro@example.jp", "wrong", app.account), 0);
    EXPECT_EQ(boxes.texts, QStringList{GetServiceStatusMessage(2)});
    EXPECT_EQ(app.Login("taro@example.jp", "wrong", app.account, true), 1);
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(app.Login("taro@example.jp", "abcd1234", app.account), 1);
    EXPECT_EQ(app.account.userNo, QStringLiteral("1001"));
    EXPECT_EQ(app.account.folderName, QStringLiteral("マイフォルダ"));
    // No service configured: the connection's message, and 0.
    AerieServer::configure(QString(), QString());
    EXPECT_EQ(app.Login("taro@example.jp", "abcd1234", app.account), 0);
    EXPECT_EQ(boxes.texts.last(), ServiceClient::NotConfiguredMessage());
}

}  // namespace
