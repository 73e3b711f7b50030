/*
 * Keeps each face as the undecoded bytes of a picture file in m_surfaces and decodes them just for
 * drawing. ChooseFace and ClearFace change the bytes first and then call ShowFace, which redraws
 * the face's label from them. OnInitDialog reads m_path and m_surfaces, so both must be filled
 * before the dialog opens.
 */
#include "palettes/skBathMergeDialog.h"

#include "palettes/PaletteText.h"
#include "palettes/ThumbnailCache.h"

#include "platform/paths/FileSystemPath.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "uikit/CBmpDialog.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>

namespace {
// kFaceTooLarge takes the file's path as its argument and is also the message for a file that
// cannot be opened.
constexpr unsigned kFaceTooLarge = 38996, kFaceFilter = 38997, kChangeTexture = 38224;
}

skBathMergeDialog::skBathMergeDialog(QWidget* parent) : CDialog(IDD, parent)
{
    for (int face = 0; face < 3; ++face) {
        // The face index is captured by value, so each button keeps its own face after the loop
        // ends.
        MapNotify(IDC_FACE_CHOOSE[face], platform::ui::Notify::Clicked, [this, face] {
            CBmpDialog dialog(platform::ui::LoadString(kFaceFilter), this);
            dialog.m_request.title = platform::ui::LoadString(kChangeTexture);
            if (dialog.DoModal())
                ChooseFace(face, dialog.GetPathName());
        });
        MapNotify(IDC_FACE_CLEAR[face], platform::ui::Notify::Clicked, [this, face] { ClearFace(face); });
    }
}

bool skBathMergeDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (auto* picture = GetDlgItemAs<QLabel>(IDC_PART_PICTURE)) {
        const QImage image = ReadLeadingPicture(platform::paths::toFileSystemPath(m_path), picture->size());
        picture->setPixmap(QPixmap::fromImage(image));
    }
    for (int face = 0; face < 3; ++face)
        ShowFace(face);
    return true;
}

void skBathMergeDialog::DoDataExchange(CDataExchange* pDX)
{
    // Each length check directly follows the exchange of its own field, the order MFC's DDV
    // routines rely on.
    DDX_Text(pDX, IDC_MAKER, m_maker);
    DDV_MaxChars(pDX, m_maker, 128);
    DDX_Text(pDX, IDC_NAME, m_name);
    DDV_MaxChars(pDX, m_name, 128);
    DDX_Text(pDX, IDC_NUMBER, m_number);
    DDV_MaxChars(pDX, m_number, 128);
    DDX_Text(pDX, IDC_SPEC, m_spec);
    DDV_MaxChars(pDX, m_spec, 128);
    DDX_Text(pDX, IDC_PRICE, m_price);
    DDV_MaxChars(pDX, m_price, 128);
}

bool skBathMergeDialog::ChooseFace(int face, const QString& file)
{
    QFile source(platform::paths::toFileSystemPath(file));
    // Both checks come before m_surfaces is touched, so a refused file leaves the face's former
    // bytes in place. A file of 65535 bytes is accepted, one of 65536 refused.
    if (!source.open(QIODevice::ReadOnly) || source.size() > kLargestFace) {
        AfxMessageBox(FormatTableString(kFaceTooLarge, {QDir::toNativeSeparators(file)}));
        return false;
    }
    m_surfaces.surface[face] = source.readAll();
    ShowFace(face);
    return true;
}

void skBathMergeDialog::ClearFace(int face)
{
    m_surfaces.surface[face].clear();
    ShowFace(face);
}

void skBathMergeDialog::ShowFace(int face)
{
    auto* picture = GetDlgItemAs<QLabel>(IDC_FACE_PICTURE[face]);
    if (!picture)
        return;
    const QImage image = QImage::fromData(m_surfaces.surface[face]);
    // Empty bytes, as ClearFace leaves them, decode to a null image, and the empty pixmap then
    // blanks the label.
    picture->setPixmap(image.isNull() ? QPixmap()
                                      : QPixmap::fromImage(image.scaled(picture->size(), Qt::KeepAspectRatio,
                                                                        Qt::SmoothTransformation)));
}
