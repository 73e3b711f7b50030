/*
 * Asks for a search keyword and keeps the recent ones in the application's stored settings. The
 * box is filled from the stored history on opening; OK trims the text, refuses an empty one and
 * stores the history again with the new keyword at its head. The dialog holds no copy of the
 * history but reads it afresh each time it is needed.
 */
#include "document/search/skPartsSearch.h"

#include "platform/registry/ApplicationKey.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "uikit/WindowHelpers.h"

#include <QComboBox>
#include <QCursor>

namespace {

constexpr char16_t kSearchSection[] = u"Search";
// A stored entry is read with room for 259 characters and the terminator.
constexpr qsizetype kHistoryEntryLength = 259;

// Two digits, so index 0 gives HISTORY00 and index 24 gives HISTORY24.
QString historyName(int index)
{
    return QString::asprintf("HISTORY%02d", index);
}

} // namespace

skPartsSearch::skPartsSearch(QWidget* parent) : CDialog(IDD, parent) {}

QStringList skPartsSearch::ReadHistory()
{
    QStringList history;
    const auto section = platform::registry::openApplicationSection(kSearchSection);
    if (!section)
        return history;
    for (int i = 0; i < kMaxHistory; ++i) {
        const QString entry = section->readString(historyName(i), kHistoryEntryLength).value_or(QString());
        if (!entry.isEmpty())
            history << entry;
    }
    return history;
}

QStringList skPartsSearch::AddToHistory(QStringList history, const QString& keyword)
{
    // With A, B, C stored, adding B gives B, A, B, C and then B, A, C; the search starts at 1 to
    // pass over the copy just put in front.
    history.prepend(keyword);
    const qsizetype older = history.indexOf(keyword, 1);
    if (older > 0)
        history.removeAt(older);
    while (history.size() > kMaxHistory)
        history.removeLast();
    return history;
}

void skPartsSearch::WriteHistory(const QStringList& history)
{
    const auto section = platform::registry::createUserSection(kSearchSection);
    if (!section)
        return;
    for (int i = 0; i < int(history.size()); ++i)
        section->setString(historyName(i), history[i]);
}

bool skPartsSearch::OnInitDialog()
{
    // Qt makes the first item added to an empty box current, so filling the list later could
    // replace text that the base initialisation had put there.
    if (auto* box = GetDlgItemAs<QComboBox>(IDC_KEYWORD))
        box->addItems(ReadHistory());
    CDialog::OnInitDialog();
    if (!m_title.isEmpty())
        setWindowTitle(m_title);
    PlaceWindowNear(QCursor::pos(), this);
    return true;
}

void skPartsSearch::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBString(pDX, IDC_KEYWORD, m_keyword);
}

void skPartsSearch::OnOK()
{
    if (!UpdateData(true))
        return;
    m_keyword = m_keyword.trimmed();
    if (m_keyword.isEmpty()) {
        platform::ui::ShowMessageBox(this, QString::fromUtf16(u"検索語句を記入してください"), platform::ui::messageBoxCaption());
        return;
    }
    WriteHistory(AddToHistory(ReadHistory(), m_keyword));
    EndDialog(platform::ui::IDOK);
}
