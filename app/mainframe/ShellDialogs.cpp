/*
 * Holds the shell's shared dialogs. The wait dialog is tracked by g_wait, set in its constructor
 * and cleared when the timer, a press or the destructor ends it, so that Show can refuse a second
 * one. The progress dialog only records a cancel for its caller to poll, the sheet deletes its
 * pages, and the help dialog turns named links into an OK or Cancel result.
 */
#include "app/mainframe/ShellDialogs.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimerEvent>
#include <QUrl>
#include <QVBoxLayout>

namespace {

skSplashWnd* g_wait = nullptr;
bool g_waitEnabled = false;

// The progress dialog's status line and the result dialog's caption share this id in their
// separate templates.
constexpr unsigned kStatusControl = 1363;
constexpr unsigned kProgressControl = 1365;
constexpr unsigned kResultControl = 1362;

} // namespace

// --- wait dialog ---

void skSplashWnd::SetEnabled(bool on)
{
    g_waitEnabled = on;
}

skSplashWnd* skSplashWnd::Current()
{
    return g_wait;
}

void skSplashWnd::Show(QWidget* parent, unsigned nIDTemplate)
{
    if (!g_waitEnabled || g_wait)
        return;
    auto* wait = new skSplashWnd(parent, nIDTemplate);
    if (!wait->Create(parent)) {
        // The constructor has already set g_wait; the destructor clears it, so a later Show can
        // try again.
        delete wait;
        return;
    }
    // Changing the flags hides a widget in Qt, so show() has to come after it.
    wait->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    wait->show();
    // Painted at once, because slow work after this call may keep the event loop from doing it.
    wait->repaint();
}

skSplashWnd::skSplashWnd(QWidget* parent, unsigned nIDTemplate) : CDialog(nIDTemplate, nullptr), m_parentWindow(parent)
{
    g_wait = this;
    setAttribute(Qt::WA_DeleteOnClose);
    m_timer = startTimer(kTimerMs);
}

skSplashWnd::~skSplashWnd()
{
    // Closing deletes the dialog later, from the event loop. By then g_wait may already point to a
    // newer dialog, which must stay registered.
    if (g_wait == this)
        g_wait = nullptr;
}

void skSplashWnd::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer) {
        CDialog::timerEvent(event);
        return;
    }
    // A missing property reads as false, so without it the dialog goes at the first tick, after
    // about 100 ms. The parent is a plain pointer read here and must still exist.
    if (m_parentWindow && m_parentWindow->property("creationInProgress").toBool())
        return;
    killTimer(m_timer);
    m_timer = 0;
    g_wait = nullptr;
    close();
}

bool skSplashWnd::PreTranslateAppMessage(const QEvent* event)
{
    if (!g_wait || !event)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        g_wait->close();
        g_wait = nullptr;
        return true;
    default:
        return false;
    }
}

// --- progress ---

skProgressDialog::skProgressDialog(QWidget* parent) : CDialog(kTemplate, parent) {}

void skProgressDialog::SetRange(int low, int high)
{
    if (auto* bar = GetDlgItemAs<QProgressBar>(kProgressControl))
        bar->setRange(low, high);
}

void skProgressDialog::SetPos(int pos)
{
    if (auto* bar = GetDlgItemAs<QProgressBar>(kProgressControl))
        bar->setValue(pos);
}

void skProgressDialog::SetStatus(const QString& text)
{
    SetDlgItemText(kStatusControl, text);
}

void skProgressDialog::OnCancel()
{
    // The user of the dialog closes it when it sees the flag.
    m_cancelled = 1;
}

// --- result ---

skResultDialog::skResultDialog(QWidget* parent) : CDialog(kTemplate, parent) {}

void skResultDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kStatusControl, m_strCaption);
    DDX_Text(pDX, kResultControl, m_strResult);
}

// --- property sheet ---

skPropertySheet::skPropertySheet(unsigned nIDCaption, QWidget* parent) : CPropertySheet(nIDCaption, parent) {}

// The pages are members and go before the base class does, so a page that is also a Qt child of
// the sheet leaves its child list first and is not deleted twice.
skPropertySheet::~skPropertySheet() = default;

void skPropertySheet::AddOwnedPage(CPropertyPage* page)
{
    if (!page)
        return;
    // The sheet takes ownership here, so a page must come from new and be added only once.
    m_pages.emplace_back(page);
    AddPage(page);
}

// --- help page ---

CDlgHtmlHelpView::CDlgHtmlHelpView(const QString& programFolder, const QString& pageName, QWidget* parent)
    : CDialog(kTemplate, parent), m_programFolder(programFolder), m_pageName(pageName)
{
}

bool CDlgHtmlHelpView::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_browser = new QTextBrowser(this);
    // Links are reported through anchorClicked instead of being followed, so a link with any other
    // name leaves the page as it is.
    m_browser->setOpenLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(platform::ui::LoadString(kCloseString), QDialogButtonBox::RejectRole);
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(platform::ui::IDCANCEL); });
    layout->addWidget(buttons);
    close->setFocus();
    m_browser->setSource(QUrl::fromLocalFile(PagePath(m_programFolder, m_pageName)));
    // The fragment counts first, then the file name: "#ButtonOK" and a plain link to "ButtonOK"
    // both give "ButtonOK".
    connect(m_browser, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { OnElementClicked(url.fragment().isEmpty() ? url.fileName() : url.fragment()); });
    // For a parent of 1000 x 800 at (0, 0) and a dialog of 400 x 300, (499, 399) less (199, 149)
    // puts the corner at (300, 250).
    if (QWidget* main = parentWidget())
        move(main->geometry().center() - rect().center());
    return true;
}

QString CDlgHtmlHelpView::PagePath(const QString& programFolder, const QString& pageName)
{
    return QDir(QDir(programFolder).filePath(QStringLiteral("Help"))).filePath(pageName);
}

void CDlgHtmlHelpView::OnElementClicked(const QString& name)
{
    if (name == QLatin1String("ButtonOK"))
        done(platform::ui::IDOK);
    else if (name == QLatin1String("ButtonCancel"))
        done(platform::ui::IDCANCEL);
}
