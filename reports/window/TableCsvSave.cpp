#include "reports/window/TableCsvSave.h"

#include "app/settings/AppSettings.h"
#include "core/ModelServices.h"
#include "document/CCorbelDoc.h"
#include "platform/paths/ReplacingFile.h"
#include "platform/text/CodePage.h"
#include "platform/ui/MessageBox.h"
#include "reports/table/TableText.h"
#include "reports/table/skTable.h"
#include "uikit/CTSFileDialog.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr qint64 kMaxHeaderFileBytes = 1024 * 1024;

int Ask(QWidget* parent, const QString& text, unsigned type)
{
    return platform::ui::ShowMessageBox(parent, text, platform::ui::messageBoxCaption(), type);
}

} // namespace

QByteArray TableCsvBytes(const skTable& table, CsvHeaderMode mode, const QByteArray& headerText, bool utf8)
{
    QByteArray bytes;
    if (utf8)
        bytes = QByteArray("\xEF\xBB\xBF"); // the byte-order mark spreadsheet programs look for
    if (mode == CsvHeaderMode::HeaderFile)
        bytes += utf8 ? platform::text::fromAnsi(headerText).toUtf8() : headerText;
    const int firstRow = mode == CsvHeaderMode::Standard ? 0 : table.HeaderRows();
    bytes += SeparatedText(table, ',', utf8 ? TableTextCode::Utf8 : TableTextCode::Ansi, firstRow);
    return bytes;
}

bool SaveTableCsv(skTable& table, QWidget* parent, AppSettings& settings)
{
    auto* document = dynamic_cast<CCorbelDoc*>(ModelServices::Document());
    if (!document)
        return false;
    FileDialogRequest request;
    request.save = true;
    request.defaultExtension = QStringLiteral("csv");
    request.filter = QStringLiteral("CSVファイル(*.csv)|*.csv||");
    request.overwritePrompt = true;
    request.startFolder = settings.dirTable;
    request.parent = parent;
    const FileDialogAnswer answer = FileDialogs::Run(request);
    if (!answer.ok)
        return false;
    settings.dirTable = QFileInfo(answer.path).absolutePath();

    const auto mode = CsvHeaderMode(std::clamp(document->State().defaults.m_nCSVHeader, 0, 2));
    QByteArray headerText;
    if (mode == CsvHeaderMode::HeaderFile) {
        const QString headerPath = document->State().defaults.m_strCSVHeaderFile;
        QFile header(headerPath);
        if (!header.open(QIODevice::ReadOnly)) {
            Ask(parent, QStringLiteral("ヘッダファイル%1を開くことができません").arg(headerPath), platform::ui::MB_OK);
            return false;
        }
        headerText = header.read(kMaxHeaderFileBytes);
        headerText.truncate(headerText.indexOf('\0') < 0 ? headerText.size() : headerText.indexOf('\0'));
    }

    bool utf8 = false;
    if (const auto cell = FindFirstCellOutsideAnsi(table)) {
        const QString text = QStringLiteral("%1 行 %2 列のセル「%3」には Shift JIS で書けない文字があります。\n"
                                            "このファイルを UTF-8 (BOM 付き) で保存しますか？\n"
                                            "「いいえ」では書けない文字が ? になります。")
                                 .arg(cell->row + 1)
                                 .arg(cell->column + 1)
                                 .arg(table.Text(cell->column, cell->row));
        const int choice = Ask(parent, text, platform::ui::MB_YESNOCANCEL | platform::ui::MB_ICONQUESTION);
        if (choice == platform::ui::IDCANCEL)
            return false;
        utf8 = choice == platform::ui::IDYES;
    }

    QString error;
    if (!platform::paths::WriteFileReplacing(answer.path, TableCsvBytes(table, mode, headerText, utf8), &error)) {
        Ask(parent, QStringLiteral("ファイル %1 に書き込めませんでした。\n%2").arg(answer.path, error),
            platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}
