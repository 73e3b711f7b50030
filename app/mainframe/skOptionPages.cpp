/*
 * Runs the two pages of the options sheet. The general page hands its work to skOptionGeneral and
 * differs from the dialog in its reset values. The database page keeps the connection kind as
 * three radio members, which GetKind and SetKind translate to and from one number, while
 * UpdateEnable follows the buttons on screen. Its reset and browse commands write into the
 * controls, and the members follow at the next saving exchange.
 */
#include "app/mainframe/skOptionPages.h"

#include "platform/registry/ApplicationKey.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Strings.h"
#include "uikit/CTSFileDialog.h"

#include <QDir>

namespace {

constexpr unsigned kMdbFilter = 36813;
constexpr int kMaxInstallPath = 260;

} // namespace

skOptionGeneralPage::skOptionGeneralPage() : CPropertyPage(IDD)
{
    MapCommand(IDC_DEFAULT, [this] { OnDefault(AlternativeKeysHeld()); });
}

bool skOptionGeneralPage::OnInitDialog()
{
    CreatePickers(*this);
    const bool result = CPropertyPage::OnInitDialog();
    // This page has no test for the frame layer, so the paper range is visible whenever the page
    // opens.
    ShowPaperRange(*this, true);
    return result;
}

void skOptionGeneralPage::DoDataExchange(CDataExchange* pDX)
{
    ExchangeGeneral(pDX);
}

void skOptionGeneralPage::OnDefault(bool alternative)
{
    // These values are fixed, where the options dialog takes its own from the settings. Table copy
    // is on in this set and off in the alternative one.
    static const RestoredValues fixed{QStringLiteral("15.0"), QStringLiteral("3"), QStringLiteral("100"), 1, 1, 0, 1};
    RestoreGeneral(*this, alternative ? AlternativeValues() : fixed, alternative);
}

skOptionDBPage::skOptionDBPage() : CPropertyPage(IDD)
{
    MapCommand(IDC_DEFAULT, [this] { OnDefault(); });
    MapCommand(IDC_BROWSE, [this] { OnBrowse(); });
    // A click on any of the three buttons refreshes the fields, since choosing one kind also
    // withdraws another.
    for (const unsigned id : {unsigned(IDC_NONE), unsigned(IDC_ODBC), unsigned(IDC_DAO)})
        MapNotify(id, platform::ui::Notify::Clicked, [this] { UpdateEnable(); });
}

int skOptionDBPage::GetKind() const
{
    // ODBC wins if both members are set, and neither set means no database.
    return m_odbc ? KindOdbc : m_dao ? KindDao : KindNone;
}

void skOptionDBPage::SetKind(int kind)
{
    // Exactly one member ends up set: a number that is neither KindOdbc nor KindDao, 7 for
    // instance, selects none.
    m_odbc = kind == KindOdbc;
    m_dao = kind == KindDao;
    m_none = !m_odbc && !m_dao;
}

bool skOptionDBPage::OnInitDialog()
{
    const bool result = CPropertyPage::OnInitDialog();
    // Has to come after the base class, because it reads the buttons which that call fills.
    UpdateEnable();
    return result;
}

void skOptionDBPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_RECORD_QUERY, m_recordQuery);
    DDX_Text(pDX, IDC_RECORD_QUERY_ID, m_recordQueryId);
    DDX_Text(pDX, IDC_CONNECT, m_connect);
    DDX_Text(pDX, IDC_DB_FILE, m_dbFile);
    DDX_Text(pDX, IDC_TABLE, m_table);
    DDX_Text(pDX, IDC_WHERE, m_where);
    DDX_Check(pDX, IDC_NONE, m_none);
    DDX_Check(pDX, IDC_ODBC, m_odbc);
    DDX_Check(pDX, IDC_DAO, m_dao);
}

void skOptionDBPage::UpdateEnable()
{
    // Reads the buttons and not the members, which lag behind the screen until the next exchange.
    const bool odbc = IsDlgButtonChecked(IDC_ODBC) != 0;
    const bool dao = IsDlgButtonChecked(IDC_DAO) != 0;
    const bool queries = odbc || dao;
    const std::pair<unsigned, bool> states[] = {{IDC_CONNECT, odbc},          {IDC_DB_FILE, dao},
                                                {IDC_BROWSE, dao},            {IDC_RECORD_QUERY, queries},
                                                {IDC_RECORD_QUERY_ID, queries}, {IDC_TABLE, queries},
                                                {IDC_WHERE, queries}};
    for (const auto& [id, enabled] : states)
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(enabled);
}

void skOptionDBPage::OnDefault()
{
    // Checks DAO and clears the others in the id range 1624 to 1626, so these three ids must stay
    // consecutive. UpdateEnable comes next because it reads the new choice.
    CheckRadioButton(IDC_NONE, IDC_DAO, IDC_DAO);
    UpdateEnable();
    SetDlgItemText(IDC_CONNECT, QStringLiteral("ODBC;DSN=cbprodb;"));
    SetDlgItemText(IDC_RECORD_QUERY, QStringLiteral("SELECT * FROM cbpro_dbinfo"));
    SetDlgItemText(IDC_RECORD_QUERY_ID, QStringLiteral("SELECT id FROM cbpro_dbinfo"));
    SetDlgItemText(IDC_TABLE, QStringLiteral("cbpro_dbdata"));
    SetDlgItemText(IDC_WHERE, QStringLiteral("WHERE id='%s'"));
    using namespace platform::registry;
    // Without the installation's key the file stays as it is.
    if (!Key::open(Hive::LocalMachine, applicationKeyPath()))
        return;
    QString folder;
    // The folder stays empty when the section cannot be opened, the value cannot be read or the
    // value itself is empty. All three cases then fall back to the caller's folder.
    if (const auto updater = openMachineSection(u"Updater"))
        folder = updater->readString(u"InstallPath", kMaxInstallPath).value_or(QString());
    if (folder.isEmpty())
        folder = m_programFolder;
    SetDlgItemText(IDC_DB_FILE, QDir(folder).filePath(QStringLiteral("cbprodb.mdb")));
}

void skOptionDBPage::OnBrowse()
{
    FileDialogRequest request;
    request.defaultExtension = QStringLiteral("mdb");
    request.filter = platform::ui::LoadString(kMdbFilter);
    request.fileName = GetDlgItemText(IDC_DB_FILE);
    request.parent = this;
    const FileDialogAnswer answer = FileDialogs::Run(request);
    // A cancelled dialog leaves the field as it was.
    if (answer.ok)
        SetDlgItemText(IDC_DB_FILE, answer.path);
}
