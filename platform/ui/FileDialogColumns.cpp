/*
 * Shows the size, type and date columns of Qt's file dialog in Japanese. UseJapaneseColumns puts a
 * proxy over the dialog's file system model, and the proxy's data() builds those cells with the
 * three text functions while leaving the rest to the model. The dialog must already have its
 * widgets and model, so switch off the native dialog before the call.
 */
#include "platform/ui/FileDialogColumns.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <utility>
#include <iterator>

namespace platform::ui {

namespace {

// The columns of QFileSystemModel.
enum FileColumn { NameColumn, SizeColumn, TypeColumn, DateColumn };

} // namespace

QString FileSizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 バイト").arg(std::max<qint64>(bytes, 0));
    static const char* const units[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes) / 1024.0;
    std::size_t unit = 0;
    // Divides until the value is below 1024 or the units run out: 1536 bytes gives 1.5 KB, 1048576
    // gives 1.0 MB, and anything beyond stays in TB.
    while (value >= 1024.0 && unit + 1 < std::size(units)) {
        value /= 1024.0;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(QString::number(value, 'f', 1), QLatin1String(units[unit]));
}

QString FileTypeText(bool folder, const QString& suffix)
{
    if (folder)
        return QStringLiteral("フォルダー");
    return suffix.isEmpty() ? QStringLiteral("ファイル") : suffix.toUpper() + QStringLiteral(" ファイル");
}

QString FileDateText(const QDateTime& time)
{
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy/MM/dd H:mm")) : QString();
}

QVariant FileDialogColumns::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // Only the display text is replaced; icons, alignment and other roles still come from the
    // model.
    if (!files || role != Qt::DisplayRole || index.column() == NameColumn)
        return QIdentityProxyModel::data(index, role);
    // The index belongs to the proxy, and the model's fileInfo accepts only its own indexes.
    const QFileInfo info = files->fileInfo(mapToSource(index));
    switch (index.column()) {
    case SizeColumn:
        return info.isDir() ? QString() : FileSizeText(info.size());
    case TypeColumn:
        return FileTypeText(info.isDir(), info.suffix());
    case DateColumn:
        return FileDateText(info.lastModified());
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

void UseJapaneseColumns(QFileDialog& dialog)
{
    // A native dialog has no model; a dialog with its own proxy keeps it.
    if (dialog.proxyModel() || !dialog.findChild<QFileSystemModel*>())
        return;
    // The dialog is the parent and deletes the proxy with itself.
    dialog.setProxyModel(new FileDialogColumns(&dialog));
    // Qt sizes the columns for its own shorter texts: widen them to what they now say.
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree)
        return;
    const QFontMetrics metrics(tree->font());
    const int padding = 2 * metrics.horizontalAdvance(u'0') + tree->style()->pixelMetric(QStyle::PM_HeaderMargin) * 2;
    // Sample texts stand for wide cells; 1023 is the largest count still shown in bytes.
    const std::pair<int, QString> widest[] = {{SizeColumn, QStringLiteral("1023 バイト")},
                                              {TypeColumn, QStringLiteral("XLSX ファイル")},
                                              {DateColumn, QStringLiteral("2026/12/31 23:59")}};
    // Takes the larger width, so a column that is already wider is not narrowed.
    for (const auto& [column, text] : widest)
        tree->header()->resizeSection(column, std::max(tree->header()->sectionSize(column),
                                                       metrics.horizontalAdvance(text) + padding));
}

} // namespace platform::ui
