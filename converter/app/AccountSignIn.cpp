/*
 * Signs in to the service and works out what the account still allows. Login fills the caller's
 * AccountInfo, while the quota methods read the stored account, so they are only as current as
 * what was last put there.
 */
#include "converter/service/QuilletApp.h"
#include "converter/service/ServiceClient.h"
#include "platform/ui/MessageBox.h"

#include <QDate>
#include <QWidget>

#include <cmath>

int CQuilletApp::Login(const QString& mail, const QString& password, AccountInfo& info, bool quiet) const
{
    ServiceClient client(registryKey);
    QString message;
    const int result = client.Login(mail, password, info, message);
    // A quiet caller gets the raw result and must look at info.errorCode itself.
    if (quiet)
        return result;
    if (result == 0) {
        AfxMessageBox(message, platform::ui::MB_OK);
        return 0;
    }
    if (info.errorCode != 0) {
        AfxMessageBox(GetServiceStatusMessage(info.errorCode), platform::ui::MB_OK);
        return 0;
    }
    return 1;
}

int CQuilletApp::GetItemsLeft() const
{
    return account.limitCount - account.usedCount;
}

qint64 CQuilletApp::GetDaysLeft() const
{
    if (!account.limitDate.value.isValid())
        return 0;
    constexpr double kMsecsPerDay = 86400000.0;
    // Half a second absorbs a limit just short of midnight: 23:59:59.6 today is 0.9999954 days,
    // the addition lifts it past 1, and truncation gives 1.
    constexpr double kHalfSecond = 0.5 / 86400.0;
    const QDateTime today = QDate::currentDate().startOfDay();
    const double span = double(today.msecsTo(account.limitDate.value)) / kMsecsPerDay;
    return qint64(std::trunc(span >= 0 ? span + kHalfSecond : span - kHalfSecond));
}

void CQuilletApp::SetDialogCaption(QWidget* dialog) const
{
    dialog->setWindowTitle(title.isEmpty() ? QStringLiteral(u"スマートフォンで見る") : title);
}
