// Quillet's application state: what start-up and the dialogs fill and the conversion job
// reads once they are done (the job takes a copy when it starts).
#pragma once

#include "converter/service/ServiceMessages.h"

#include <QString>
#include <QStringList>

#include <map>

class QWidget;
class skCommandLineInfo;

// The attribute names of the published scene's nodes.
inline constexpr const char* kShowFloorNo = "SHOW_FLOOR_NO";
inline constexpr const char* kFloorNo = "FLOOR_NO";
inline constexpr const char* kRoomNo = "ROOM_NO";
inline constexpr const char* kInteriorFlag = "INTERIOR_FLAG";
inline constexpr const char* kWallDirection = "WALL_DIRECTION";
inline constexpr const char* kWallFlag = "WALL_FLAG";
inline constexpr const char* kNorthDirection = "NORTH_DIRECTION";
inline constexpr const char* kAppClassType = "APP_CLASS_TYPE";

class CQuilletApp {
public:
    int LocalOut = 0;
    QString registryKey;      // the host application's registry key
    QString applicationName;
    QString author;
    QString iconFile;
    QString title;
    int applicationType = 0;  // 2: the quick-share mode
    QString previewArgument;
    double northDirection = 0;
    int productIndex = -1;    // -1 or 0..4
    AccountInfo account;      // the signed-in account

    // --- start-up (the program's own library) ----------------------------------------------
    // Reads ps.ini beside the program, then the arguments after the program's name, runs the
    // dialogs and cleans up; false, as the program ends with its last dialog.
    bool InitInstance(const QStringList& arguments);
    // The arguments after the program's name into the record (its defaults already set).
    static void ParseCommandLine(skCommandLineInfo& info, const QStringList& arguments);

    // --- sign-in and the account's figures ---------------------------------------------------
    // 1 when the service accepted the sign-in (status 0); a failure or refusal is shown and
    // gives 0. Quiet: nothing is shown and the request's own result comes back.
    int Login(const QString& mail, const QString& password, AccountInfo& info, bool quiet = false) const;
    int GetItemsLeft() const;
    // Whole days from today's midnight to the account's limit date, rounded toward zero; 0
    // without a limit date.
    qint64 GetDaysLeft() const;
    // The title, else "スマートフォンで見る".
    void SetDialogCaption(QWidget* dialog) const;

    // --- the service's settings (the converter's key, and the host application's) --------
    QString ReadNickname() const;
    void WriteNickname(const QString& name) const;
    QString ReadAccessCode() const;
    void WriteAccessCode(const QString& code) const;
    int ReadUseArea() const;
    void WriteUseArea(int area) const;
    // The free area's allowance of items (10 unless the service owner set another).
    int ReadFreeAreaAllowance() const;
    // The mail address and the remembered password (from the credential store; an old
    // scrambled "Password" value is moved there once and cleared). The password is left as
    // the caller gave it unless remembered.
    void ReadLoginSettings(int& remember, QString& mail, QString& password) const;
    // Returns true when the password went to the file store because no keyring answered.
    bool WriteLoginSettings(int remember, const QString& mail, const QString& password) const;
    int ReadShowExplanation() const;
    void WriteShowExplanation(int show) const;
    QString ReadInstallPath() const;

    std::map<int, QString> GetFloorPlanImages() const { return floorPlanImages; }
    std::map<int, double> GetFloorLevels() const { return floorLevels; }

    std::map<int, QString> floorPlanImages;  // floor number -> picture file
    std::map<int, double> floorLevels;       // level 0..5 -> height
};

// The one application object.
CQuilletApp& theApp();
// Back to the state before start-up, for tests.
void ResetTheApp();
