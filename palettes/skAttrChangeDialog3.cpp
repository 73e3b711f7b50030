/*
 * Edits one part file's catalogue values and can carry on with a copy of that file. Saving a copy
 * runs in a fixed order: choose the target, read the controls into the members, copy the bytes,
 * switch the path, write the members through the master, tell the listener. The storage unit
 * helpers also serve the smaller property dialog.
 */
#include "palettes/skAttrChangeDialog3.h"

#include "palettes/PartFileEditing.h"

#include "parts/master/skPartMaster.h"
#include "platform/paths/ReplacingFile.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/registry/RegistryKey.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "uikit/CTSFileDialog.h"
#include "uikit/ComboFillers.h"

#include <QComboBox>
#include <QFile>

namespace {
constexpr unsigned kPartFileFilter = 36802;
constexpr unsigned kCopyFailed = 38367; // "ファイルの保存に失敗しました。"
}

int ReadStorageUnitSetting()
{
    const auto others = platform::registry::openApplicationSection(u"Others");
    // A missing section and a missing value both give 0. Other stored numbers pass through
    // unchanged, and StorageUnitLabel answers them with an empty label.
    if (!others)
        return 0;
    return int(others->readDword(u"StorageUnit").value_or(0));
}

QString StorageUnitLabel(int unit)
{
    switch (unit) {
    case 0:
        return QStringLiteral("fm");
    case 1:
        return QStringLiteral("L");
    default:
        return {};
    }
}

skAttrChangeDialog3::skAttrChangeDialog3(QWidget* parent) : CDialog(IDD, parent), m_storageUnit(ReadStorageUnitSetting())
{
    m_storageUnitLabel = StorageUnitLabel(m_storageUnit);
    MapNotify(IDC_SAVE_AS, platform::ui::Notify::Clicked, [this] { OnSaveAsOtherPart(); });
}

skAttrChangeDialog3::~skAttrChangeDialog3() = default;

bool skAttrChangeDialog3::OnInitDialog()
{
    // The entries go in before the base initialisation, since selecting by index needs the row to
    // exist.
    FillPlacementModeCombo(GetDlgItemAs<QComboBox>(IDC_HEIGHT_METHOD));
    // Without a master of the file there are no values to write into a copy.
    if (QWidget* saveAs = GetDlgItem(IDC_SAVE_AS); saveAs && !m_master)
        saveAs->hide();
    return CDialog::OnInitDialog();
}

void skAttrChangeDialog3::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_BASE_HEIGHT, m_baseHeight);
    DDX_Text(pDX, IDC_MAKER, m_maker);
    DDX_Text(pDX, IDC_NAME, m_name);
    DDX_Text(pDX, IDC_NUMBER, m_number);
    DDX_Text(pDX, IDC_PRICE, m_price);
    DDX_Text(pDX, IDC_SPEC, m_spec);
    DDX_Text(pDX, IDC_SIZE_INFO, m_sizeInfo);
    DDX_CBIndex(pDX, IDC_HEIGHT_METHOD, m_heightMethod);
    DDX_Text(pDX, IDC_WATT, m_watt);
    DDX_Text(pDX, IDC_SOLID_AREA, m_solidArea);
    DDX_Text(pDX, IDC_WORK_AREA, m_workArea);
    DDX_Text(pDX, IDC_MOVABLE_AREA, m_movableArea);
    DDX_Text(pDX, IDC_STORAGE, m_allowedStorage);
    DDX_Text(pDX, IDC_STORAGE_UNIT, m_storageUnitLabel);
    DDX_Text(pDX, IDC_REMARKS1, m_remarks1);
    DDX_Text(pDX, IDC_REMARKS2, m_remarks2);
    DDX_Check(pDX, IDC_TOTAL, m_total);
}

void skAttrChangeDialog3::OnSaveAsOtherPart()
{
    CTSFileDialog dialog(false, QStringLiteral("m3d"), m_path, platform::ui::LoadString(kPartFileFilter), this);
    dialog.m_request.overwritePrompt = true;
    // The controls are read only after a file was chosen, so cancelling leaves the members
    // untouched, and input that fails the exchange stops before any file is written.
    if (!dialog.DoModal() || !UpdateData(true))
        return;
    const QString target = dialog.GetPathName();
    // The copy replaces an existing target only once it is complete; a failed copy is reported
    // at once and the dialog keeps editing the first file.
    if (target != m_path) {
        QFile source(m_path);
        if (!source.open(QIODevice::ReadOnly) || !platform::paths::WriteFileReplacing(target, source.readAll())) {
            AfxMessageBox(kCopyFailed, platform::ui::MB_ICONEXCLAMATION);
            return;
        }
    }
    // Switched before the values are written, so the change, the listener and the next save all
    // work on the copy.
    m_path = target;
    if (m_master)
        ApplyPartFileAttrChange(*m_master, *this, m_path, m_symbolRead);
    if (m_listener)
        m_listener(m_path);
}
