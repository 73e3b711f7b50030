// The picture file of an image: reading its bytes and decoding them.
#include "elements/image/skImage.h"

#include "platform/image/CxImage.h"
#include "platform/ui/MessageBox.h"

#include <QFile>

#include <limits>
#include <new>

namespace {

constexpr unsigned IDS_FILE_TOO_LARGE = 6;      // "このファイルは、サイズが大きすぎるため、読み込めません。"
constexpr unsigned IDS_OUT_OF_MEMORY = 33163;   // "メモリ不足のため処理を完了できません。"

} // namespace

qsizetype skImage::GetFileExtension(const QString& text)
{
    const qsizetype dot = text.lastIndexOf(u'.');
    return dot < 0 ? text.size() : dot + 1;
}

bool skImage::LoadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() > qint64(std::numeric_limits<std::uint32_t>::max())) {
        AfxMessageBox(IDS_FILE_TOO_LARGE, platform::ui::MB_ICONSTOP | platform::ui::MB_OK);
        return false;
    }
    // The bytes are read whole before they replace the image's, so a file
    // that cannot be had leaves the image as it was.
    QByteArray bytes;
    try {
        bytes = file.readAll();
    } catch (const std::bad_alloc&) {
        AfxMessageBox(IDS_OUT_OF_MEMORY, platform::ui::MB_ICONSTOP);
        return false;
    }
    if (bytes.size() != file.size() || bytes.isEmpty())
        return false;
    m_path = path;
    m_extension = path.mid(GetFileExtension(path));
    m_data = bytes;
    return CreatePicture();
}

bool skImage::CreatePicture()
{
    m_picture.reset();
    if (m_path.isEmpty() || m_data.isEmpty())
        return false;
    m_extension = m_extension.toLower();
    const std::uint32_t type = CxImage::GetTypeIdFromName(m_extension);
    if (type == CxImage::CXIMAGE_FORMAT_UNKNOWN)
        return false;
    try {
        m_picture = std::make_unique<CxImage>(m_data, type);
    } catch (const std::bad_alloc&) {
        m_picture.reset();
        return false;
    }
    m_width = std::int32_t(m_picture->GetWidth()) * kUnitsPerPixel;
    m_height = std::int32_t(m_picture->GetHeight()) * kUnitsPerPixel;
    // Rows are kept bottom first; turned, they show upright in the plan's upward y.
    m_picture->Flip();
    return true;
}

QString skImage::GetPictureError() const
{
    return m_picture && !m_picture->IsValid() ? m_picture->GetLastError() : QString();
}
