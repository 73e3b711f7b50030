// The upload of the current scene to one area: the texts the service shows about the item,
// the background and, in the closed area, the folder; checked, pre-checked with the service,
// then converted and sent in the progress window.
#pragma once

#include "converter/job/UploadJob.h"
#include "platform/ui/Dialog.h"

#include <QTemporaryDir>

class CDlgAerieUpload : public CDialog {
    Q_OBJECT
public:
    // Any area outside 0..2 is the free area.
    CDlgAerieUpload(QWidget* parent, int area);

    bool OnInitDialog() override;
    void OnOK() override;

    // 0 to go on, -1 to stay.
    int CheckMemberUpload();
    int CheckFreeUpload();
    void OnSelectFolder();

    int m_area;
    QString m_strM3DPath;
    QString m_strFolderName;
    QString m_strAccessCode;
    QString m_registrant;
    QString m_dataName;
    QString m_memo;
    QString m_webPageUrl;
    QString m_itemsLeft;
    QString m_periodLeft;
    int m_background = 0;
    UploadJob m_job;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ShowThumbnail();

    QTemporaryDir m_workFolder;  // this run's own work folder
};

// Runs the upload dialog for the area with the scene and the current folder; its result.
int RunUploadDialog(QWidget* parent, int area, const QString& scene, const QString& folderName,
                    const QString& accessCode);
