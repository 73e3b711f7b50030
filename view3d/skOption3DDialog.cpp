/*
 * Lets the user choose between a plain colour and a bitmap file as the background. Values pass
 * between members and controls through DoDataExchange, and m_kind decides which half of the
 * controls is enabled. OnOK closes the dialog only once the exchange and the file name check
 * succeed.
 */
#include "view3d/skOption3DDialog.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "uikit/CTSFileDialog.h"
#include "uikit/ColorPicker.h"

#include <QFileInfo>

namespace {

constexpr unsigned kNotBitmap = 12;       // "ビットマップ形式のファイルを指定してください。"
constexpr unsigned kBitmapFilter = 36810; // "Windowsビットマップ(*.bmp)|*.bmp||"

} // namespace

void skOption3DDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_ColorPicker(pDX, m_picker, m_color);
    DDX_Text(pDX, IDC_PATH, m_picture);
    if (pDX->m_bSaveAndValidate)
        m_kind = IsDlgButtonChecked(IDC_PICTURE) ? 1 : 0;
    else
        CheckRadioButton(IDC_PLAIN, IDC_PICTURE, m_kind == 1 ? IDC_PICTURE : IDC_PLAIN);
}

bool skOption3DDialog::OnInitDialog()
{
    // The picker must exist before the first exchange, which works on m_picker.
    m_picker = InstallColorPicker(*this, IDC_COLOR);
    CDialog::OnInitDialog();
    UpdateEnable();
    for (const unsigned id : {IDC_PLAIN, IDC_PICTURE})
        MapNotify(id, platform::ui::Notify::Clicked, [this] {
            // The radio buttons are read into m_kind first, because UpdateEnable goes by the
            // member.
            UpdateData(true);
            UpdateEnable();
        });
    MapNotify(IDC_DEFAULT, platform::ui::Notify::Clicked, [this] {
        m_color = kDefaultColor;
        if (m_picker)
            m_picker->SetColor(m_color);
    });
    MapNotify(IDC_BROWSE, platform::ui::Notify::Clicked, [this] { OnBrowse(); });
    return true;
}

void skOption3DDialog::UpdateEnable()
{
    const bool picture = m_kind == 1;
    for (const auto& [id, on] : {std::pair{unsigned(IDC_COLOR), !picture}, std::pair{unsigned(IDC_DEFAULT), !picture},
                                 std::pair{unsigned(IDC_PATH), picture}, std::pair{unsigned(IDC_BROWSE), picture}})
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(on);
}

void skOption3DDialog::OnBrowse()
{
    // Takes in what the user has entered so far; otherwise the UpdateData(false) at the end would
    // overwrite it with old values.
    UpdateData(true);
    FileDialogRequest request;
    request.defaultExtension = QStringLiteral("bmp");
    request.filter = platform::ui::LoadString(kBitmapFilter);
    request.startFolder = m_picture.isEmpty() ? QString() : QFileInfo(m_picture).absolutePath();
    request.mustExist = true;
    request.parent = this;
    const FileDialogAnswer answer = FileDialogs::Run(request);
    if (!answer.ok)
        return;
    m_picture = answer.path;
    UpdateData(false);
}

void skOption3DDialog::OnOK()
{
    if (!UpdateData(true))
        return;
    // At least one character must precede the extension: "a.bmp" has 5 and passes, ".bmp" has 4
    // and fails. Case is ignored, and only the name is tested, not the contents.
    if (m_kind == 1 && (m_picture.size() < 5 || !m_picture.right(4).toLower().endsWith(QStringLiteral(".bmp")))) {
        AfxMessageBox(kNotBitmap);
        return;
    }
    EndDialog(platform::ui::IDOK);
}
