// The size, type and date columns of Qt's own file dialog, written in Japanese whatever the
// machine's locale: Qt writes them in the system locale's language ("31.5 KiB", "Folder",
// "18 Dec 2026 04:22:37") and the system locale may be plain C.
#pragma once

#include <QIdentityProxyModel>

class QDateTime;
class QFileDialog;

namespace platform::ui {

// "512 バイト", "31.5 KB", "2.0 MB": sizes as the interface writes them.
QString FileSizeText(qint64 bytes);
// "フォルダー", "TXT ファイル" or "ファイル".
QString FileTypeText(bool folder, const QString& suffix);
// "2026/12/18 4:22".
QString FileDateText(const QDateTime& time);

class FileDialogColumns : public QIdentityProxyModel
{
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

// Gives a dialog the Japanese columns, unless it already has a proxy of its own or shows the
// platform's native dialog.
void UseJapaneseColumns(QFileDialog& dialog);

} // namespace platform::ui
