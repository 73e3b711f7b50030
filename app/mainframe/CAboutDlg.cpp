/*
 * Fills the About dialog from the Info record handed in by the caller and from the version kept in
 * the registry. OnInitDialog prepares both text members before the base class runs, sets the other
 * controls after it, and last lets a customizer override the product name.
 */
#include "app/mainframe/CAboutDlg.h"

#include "core/plugin/CustomEvents.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Strings.h"

#include <QLabel>

namespace {

constexpr unsigned kCaptionString = 36329;
constexpr int kAppAboutBoxEvent = 8;
// REG_SZ of at most 520 bytes: 260 UTF-16 units with the terminator.
constexpr qsizetype kVersionLength = 259;

} // namespace

CAboutDlg::CAboutDlg(bool contentEdition, Info info, QWidget* parent)
    : CDialog(contentEdition ? kContentEditionTemplate : kTemplate, parent), m_info(std::move(info))
{
}

QString CAboutDlg::ReadCurrentVersion()
{
    const auto key = platform::registry::openMachineSection(u"VersionInfo");
    if (!key)
        return {};
    return key->readString(u"CurrentVersion", kVersionLength).value_or(QString());
}

void CAboutDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kProductControl, m_strProduct);
    DDX_Text(pDX, kVersionControl, m_strVersion);
}

bool CAboutDlg::OnInitDialog()
{
    m_strVersion = QStringLiteral("Ver.%1").arg(ReadCurrentVersion());
    m_strProduct = m_info.productName;
    setWindowTitle(platform::ui::FormatString(kCaptionString, m_info.productName)
                       .replace(QLatin1String("%s"), m_info.productName));
    // The two texts must be ready before this call, because the base class moves them into the
    // controls through DoDataExchange.
    CDialog::OnInitDialog();
    SetDlgItemText(kGraphicLibraryControl, m_info.graphicLibraryName);
    if (auto* icon = qobject_cast<QLabel*>(GetDlgItem(kIconControl)); icon && !m_info.productIcon.isNull())
        icon->setPixmap(m_info.productIcon.pixmap(32, 32));
    if (m_info.customizer) {
        // The answer comes back in Value2 as the address of a zero-terminated UTF-16 string. It
        // starts at 0, so an untouched record keeps the name from Info.
        tagCUSTOMEVENT record;
        record.Value1 = 0;
        record.Value2 = 0;
        m_info.customizer->RaiseEvent(record, kAppAboutBoxEvent);
        if (const auto* product = reinterpret_cast<const char16_t*>(std::uintptr_t(record.Value2))) {
            m_strProduct = QString::fromUtf16(product);
            UpdateData(false);
        }
    }
    return true;
}
