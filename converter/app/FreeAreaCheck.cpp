#include "converter/app/FreeAreaCheck.h"

#include "converter/service/QuilletApp.h"
#include "converter/service/ServiceClient.h"
#include "platform/ui/MessageBox.h"

#include <QCursor>  // the wait cursor's header leaves it to its users

#include "platform/ui/WaitCursor.h"

namespace {

const QString kSendCaption = QStringLiteral("サーバーへ送信する");

bool deleteFreeItem(QWidget* owner, const QString& registryKey, const QString& id)
{
    QString message;
    int deleted = 0;
    {
        WaitCursor wait;
        deleted = ServiceClient(registryKey).DeleteData(message, id);
    }
    if (deleted)
        return true;
    platform::ui::ShowMessageBox(owner, QStringLiteral("削除に失敗しました。\r\n\r\n[") + message + QLatin1Char(']'),
                                 kSendCaption, platform::ui::MB_OK);
    return false;
}

}  // namespace

bool CheckFreeAreaUpload(QWidget* owner, const QString& registryKey, const QString& registrant, QString& dataName)
{
    QString message, statusMessage, id, name, regTime, entryUser, thumb, size;
    int status = 0;
    if (!ServiceClient(registryKey)
             .UploadCheck(message, registrant, dataName, status, statusMessage, id, name, regTime, entryUser, thumb,
                          size)) {
        platform::ui::ShowMessageBox(owner, message, kSendCaption, platform::ui::MB_OK | platform::ui::MB_ICONSTOP);
        return false;
    }
    using namespace platform::ui;
    if (status == 1) {
        const int answer = ShowMessageBox(
            owner,
            QStringLiteral("エアリーサーバー上に、同じ名前（登録者名とデータ名が同じ）の\r\nデータが登録されていますが、上書きしますか？"),
            QStringLiteral("エアリーサーバーへの登録"), MB_OKCANCEL | MB_ICONQUESTION);
        if (answer != IDOK) {
            dataName = statusMessage;
            return false;
        }
        return deleteFreeItem(owner, registryKey, id);
    }
    if (status == 2) {
        const QString item = theApp().applicationType == 2
                                 ? QStringLiteral("「 %1」\r\n  [%2]").arg(name, regTime)
                                 : QStringLiteral("「 %1 (%2)」\r\n  [%3]").arg(name, entryUser, regTime);
        const int answer = ShowMessageBox(
            owner,
            QStringLiteral("データの作成件数が上限に達しています。\r\n一番古いデータを削除して、登録してもよろしいですか？\r\n\r\n") + item,
            kSendCaption, MB_OKCANCEL | MB_ICONQUESTION);
        return answer == IDOK && deleteFreeItem(owner, registryKey, id);
    }
    return status == 0;
}
