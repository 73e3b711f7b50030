// The About box: the product icon, the product name, "Ver." with the installed version and the
// graphics library in use; a plug-in may replace the product name (customizer event 8).
#pragma once

#include "platform/ui/Dialog.h"

#include <QIcon>

class ICustomEventSink;

class CAboutDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 100;
    static constexpr unsigned kContentEditionTemplate = 512;
    static constexpr unsigned kIconControl = 1382;
    static constexpr unsigned kProductControl = 1751;
    static constexpr unsigned kVersionControl = 1753;
    static constexpr unsigned kGraphicLibraryControl = 1659;

    struct Info
    {
        QString productName;
        QString graphicLibraryName;
        QIcon productIcon;
        ICustomEventSink* customizer = nullptr;
    };

    CAboutDlg(bool contentEdition, Info info, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    const QString& GetProductText() const { return m_strProduct; }
    const QString& GetVersionText() const { return m_strVersion; }

    // HKLM <application key>\VersionInfo CurrentVersion; empty when missing.
    static QString ReadCurrentVersion();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    Info m_info;
    QString m_strProduct;
    QString m_strVersion;
};
