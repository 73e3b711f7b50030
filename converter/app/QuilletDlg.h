// The converter's main window: the scene (named or handed over), its thumbnail, the
// registrant and data name the service lists, the background, and the button that checks
// with the service and runs the conversion and upload; with LocalOut it only converts.
#pragma once

#include "converter/job/UploadJob.h"
#include "platform/ui/Dialog.h"

#include <QIcon>
#include <QTemporaryDir>

class CQuilletDlg : public CDialog {
    Q_OBJECT
public:
    // Template 131: the form with a file field; 132: the form for a given scene.
    CQuilletDlg(unsigned templateId, QWidget* owner, int localOut, const QString& registryKey,
                const QString& applicationName, const QString& author, const QString& iconFile);

    bool OnInitDialog() override;
    void OnCancel() override;

    // The longest head of the text that fits in n bytes of the code page, never half a
    // double-byte character.
    static QString TruncateToBytes(const QString& text, int n);

    // Enables the send button when a scene exists and the fields are filled (always with
    // LocalOut); whether they are.
    bool UpdateSendButton();
    // Dropped files: the first becomes the scene.
    void OnDropFiles(const QStringList& paths);
    // The service's pre-check of the registrant and data name: name clash, full quota.
    bool CheckUpload();
    void OnSend();

    QString m_strM3DPath;
    QString m_registrant;
    QString m_dataName;
    int m_background = 0;
    UploadJob m_job;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void OnM3DPathChanged();
    void ShowThumbnail();
    void OnBrowse();
    void OnFieldChanged(unsigned id);
    // 1 the registrant, 0 the data name: normalised, then cut to 30 bytes.
    void NormaliseField(int registrant);
    void OnPreview();
    void OnHelpButton();
    void OnAbout();
    void DDV_MaxBytes(CDataExchange* pDX, const QString& text, bool registrant);

    int m_localOut;
    QString m_registryKey;
    QString m_applicationName;
    QIcon m_icon;
    QString m_installFolder;
    QTemporaryDir m_dataFolder;  // this run's own work folder
};
