// Small dialogs of the shell that several subsystems use: the wait dialog shown while a slow
// window or program starts, the progress and result dialogs of long operations, the property
// sheet that owns its pages and the help page dialog.
#pragma once

#include "platform/ui/Dialog.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"

#include <memory>
#include <vector>

class QProgressBar;
class QTextBrowser;

// The wait dialog: one at a time, shown only when its caller enabled it just before. It goes
// at the first timer tick once its parent is no longer creating (a parent says so with the
// boolean property "creationInProgress"), or at the first key or button press.
class skSplashWnd : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned k3DWindowTemplate = 379;
    static constexpr int kTimerMs = 100;

    static void SetEnabled(bool on);
    static void Show(QWidget* parent, unsigned nIDTemplate);
    static skSplashWnd* Current();
    static bool PreTranslateAppMessage(const QEvent* event);

    ~skSplashWnd() override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    skSplashWnd(QWidget* parent, unsigned nIDTemplate);
    QWidget* m_parentWindow;
    int m_timer = 0;
};

// Progress of a long operation (modeless): its user sets the bar and the text and polls the
// cancelled flag; Cancel only sets the flag.
class skProgressDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 464;
    explicit skProgressDialog(QWidget* parent = nullptr);

    void SetRange(int low, int high);
    void SetPos(int pos);
    void SetStatus(const QString& text);
    bool IsCancelled() const { return m_cancelled != 0; }
    // The user chose to go on after Cancel.
    void ResetCancel() { m_cancelled = 0; }
    void OnCancel() override;

private:
    int m_cancelled = 0;
};

// The result of an operation: a caption line and a read-only text, set before it runs.
class skResultDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 463;
    explicit skResultDialog(QWidget* parent = nullptr);

    QString m_strCaption;
    QString m_strResult;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// A property sheet that deletes the pages added to it.
class skPropertySheet : public CPropertySheet
{
    Q_OBJECT
public:
    explicit skPropertySheet(unsigned nIDCaption, QWidget* parent = nullptr);
    ~skPropertySheet() override;
    // Takes the page; it lives as long as the sheet.
    void AddOwnedPage(CPropertyPage* page);

private:
    std::vector<std::unique_ptr<CPropertyPage>> m_pages;
};

// A help page of the program folder's Help folder; its "ButtonOK" and "ButtonCancel" links end
// the dialog with OK and Cancel, and a "閉じる" button under the page always does (a page may
// lack its links, and a window may lack its title bar).
class CDlgHtmlHelpView : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 105;
    static constexpr unsigned kCloseString = 39196;
    CDlgHtmlHelpView(const QString& programFolder, const QString& pageName, QWidget* parent = nullptr);
    static QString PagePath(const QString& programFolder, const QString& pageName);

    bool OnInitDialog() override;
    QTextBrowser* Browser() const { return m_browser; }
    // A click on a page element by its name.
    void OnElementClicked(const QString& name);

private:
    QString m_programFolder;
    QString m_pageName;
    QTextBrowser* m_browser = nullptr;
};
