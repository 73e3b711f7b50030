/*
 * Runs one download behind a progress dialog and turns its outcome into 1 or 0. An adapter passes
 * status, percentage and cancellation between the transfer and the dialog, and a callback asks for
 * a user name and password when the transfer wants them.
 */
#include "app/services/DownloadUrlToFile.h"

#include "app/mainframe/ShellDialogs.h"
#include "app/services/UrlDownload.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

constexpr unsigned kNoMemory = 38412;
constexpr unsigned kDownloadTitle = 38179;
// How long the last status line stays after the transfer ended.
constexpr int kLingerMs = 1500;

// Holds only a reference, so the dialog must outlive it; DownloadUrlToFile declares the dialog
// first for that reason.
class DialogProgress : public UrlDownload::Progress
{
public:
    explicit DialogProgress(skProgressDialog& dialog) : m_dialog(dialog) {}
    void Status(const QString& text) override { m_dialog.SetStatus(text); }
    void Bar(int percent) override
    {
        // A negative percentage sets the range to 0..0 and gives no position. The next ordinary
        // value, say 40, restores 0..100 before it is set.
        if (percent < 0) {
            m_dialog.SetRange(0, 0);
            return;
        }
        m_dialog.SetRange(0, 100);
        m_dialog.SetPos(percent);
    }
    bool Cancelled() override { return m_dialog.IsCancelled(); }

private:
    skProgressDialog& m_dialog;
};

// Returns false on cancel and leaves user and password untouched; they are filled only after OK,
// and may then be empty.
bool askPassword(QWidget* parent, const QUrl& url, QString& user, QString& password)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(platform::ui::LoadString(kDownloadTitle));
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(new QLabel(QStringLiteral("%1 へのアクセスにはパスワードが必要です。").arg(url.host()), &dialog));
    auto* userEdit = new QLineEdit(&dialog);
    auto* passwordEdit = new QLineEdit(&dialog);
    passwordEdit->setEchoMode(QLineEdit::Password);
    layout->addRow(QStringLiteral("ユーザー名:"), userEdit);
    layout->addRow(QStringLiteral("パスワード:"), passwordEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    user = userEdit->text();
    password = passwordEdit->text();
    return true;
}

} // namespace

int DownloadUrlToFile(const QString& folder, QWidget* parent, const QString& url, QString& name)
{
    // Cleared first, so the early return below does not leave a caller's old name behind.
    name.clear();
    skProgressDialog dialog(parent);
    if (!dialog.Create(parent)) {
        AfxMessageBox(kNoMemory, platform::ui::MB_OK);
        return 0;
    }
    dialog.setWindowTitle(platform::ui::LoadString(kDownloadTitle));
    dialog.show();
    DialogProgress progress(dialog);
    UrlDownload::Options options;
    // The progress dialog is the parent, so the password dialog opens over it. Capturing it by
    // reference holds because Fetch is done before this function returns.
    options.askPassword = [&dialog](const QUrl& address, QString& user, QString& password) {
        return askPassword(&dialog, address, user, password);
    };
    const UrlDownload::Result result = UrlDownload::Fetch(url, folder, progress, options);
    name = result.name;
    // After success or failure the last status stays readable for 1500 ms. The local event loop
    // keeps the dialog painting meanwhile, where a plain sleep would freeze it. A cancelled
    // transfer closes at once.
    if (result.outcome != UrlDownload::Outcome::Cancelled) {
        QEventLoop linger;
        QTimer::singleShot(kLingerMs, &linger, &QEventLoop::quit);
        linger.exec();
    }
    return result.outcome == UrlDownload::Outcome::Done ? 1 : 0;
}
