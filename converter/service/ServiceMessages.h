// The records the service's dialogs pass around and the small rules they share: the message of
// a login status code, the checks of mail addresses, passwords and the item fields.
#pragma once

#include <QDateTime>
#include <QString>

// A date and time that may be marked invalid (a reply that could not be read as a date).
struct ServiceDate {
    QDateTime value;
    bool valid = true;
};

struct AccountInfo {
    QString userNo;
    QString mail;
    QString password;
    int useDays = 0;
    ServiceDate limitDate;
    int limitCount = 0;
    int usedCount = 0;
    ServiceDate regTime;
    int status = 0;
    int regist = 0;
    QString accessCode;
    QString folderName;
    int errorCode = 0;
};

// A request's result code when nothing reached the service (no connection, no service set, a
// refused certificate).
constexpr int kNotSent = -1;

struct ServiceResult {
    int code = 0;  // 0 success, > 0 the service's code, kNotSent / -2 not sent
    QString message;
};

QString GetServiceStatusMessage(int code);
// False with the message of the first failing test.
bool CheckMailAddress(const QString& address, QString& message);
bool CheckPassword(const QString& password, QString& message);

// The fields of an uploaded item or a folder, each with its own messages.
enum class ItemField { Registrant, DataName, Memo, WebPageUrl, FolderName };
// Empty, forbidden characters, then the length in CP932 bytes; false with the message.
bool CheckItemField(ItemField field, const QString& text, QString& message);
