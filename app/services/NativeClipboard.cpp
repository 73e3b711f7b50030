/*
 * Recognises a table block by its first sixteen bytes, read as little-endian 32-bit fields, and
 * applies the same test to what the system clipboard holds under a format name.
 */
#include "app/services/NativeClipboard.h"

#include "document/SelectionTransfer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

namespace NativeClipboard {

namespace {

constexpr std::int32_t kTableCopy = 3;
constexpr qsizetype kHeadSize = 4 * 4; // version, instance, reserved, kind

std::int32_t Field(const QByteArray& block, int index)
{
    return qFromLittleEndian<std::int32_t>(block.constData() + index * 4);
}

} // namespace

std::int32_t InstanceHandle() { return SelectionTransfer::InstanceNumber(); }

bool IsOwnTableBlock(const QByteArray& block)
{
    // Field reads without a bounds check, so this must come first: field 3 ends exactly at byte
    // 16.
    if (block.size() < kHeadSize)
        return false;
    return Field(block, 1) == InstanceHandle() && Field(block, 2) == 0 && Field(block, 3) == kTableCopy;
}

bool IsOwnNativeClipboardData(const QString& format)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    const QString mime = QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(format);
    if (!data)
        return false;
    // When the plain format name is present its block alone decides; the wrapped Windows name is
    // tried only without it.
    if (data->hasFormat(format))
        return IsOwnTableBlock(data->data(format));
    return data->hasFormat(mime) && IsOwnTableBlock(data->data(mime));
}

} // namespace NativeClipboard
