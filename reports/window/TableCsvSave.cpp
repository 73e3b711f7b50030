/*
 * Carries a table from the save dialog to a finished CSV file. SaveTableCsv gets the path, settles
 * the header form and the encoding, has TableCsvBytes build the whole content in memory and writes
 * it in one go. Cancelling or failing at a step before the write returns false without touching
 * the chosen file. The header form lives in the document's defaults, where the details dialog may
 * change it while the save dialog is open.
 */
#include "reports/window/TableCsvSave.h"

#include "app/settings/AppSettings.h"
#include "core/ModelServices.h"
#include "document/CCorbelDoc.h"
#include "platform/paths/ReplacingFile.h"
#include "platform/text/CodePage.h"
#include "platform/ui/MessageBox.h"
#include "reports/table/TableText.h"
#include "reports/table/skTable.h"
#include "reports/window/CCsvOutDetailDialog.h"
#include "uikit/CTSFileDialog.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// At most 1 MiB of a header file is read; anything beyond is cut off.
constexpr qint64 kMaxHeaderFileBytes = 1024 * 1024;
constexpr unsigned kHeaderUnreadable = 39652; // "ヘッダファイル%1を開くことができません"
constexpr unsigned kPanel = 459;
constexpr unsigned kDetailButton = 1352;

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
    // Header files hold ANSI text, so they are converted for a UTF-8 file to keep one encoding
    // throughout; otherwise their bytes go in unchanged. Nothing is inserted between this text and
    // the first table row.
    if (mode == CsvHeaderMode::HeaderFile)
        bytes += utf8 ? platform::text::fromAnsi(headerText).toUtf8() : headerText;
    // With two header rows, the standard form starts at row 0 and the other two at row 2.
    const int firstRow = mode == CsvHeaderMode::Standard ? 0 : table.HeaderRows();
    bytes += SeparatedText(table, ',', utf8 ? TableTextCode::Utf8 : TableTextCode::Ansi, firstRow);
    return bytes;
}

// Only a failure to open gives nothing; an empty file gives an empty text, which is a valid
// header.
std::optional<QByteArray> ReadCsvHeaderFile(const QString& path, QString* error)
{
    QFile header(path);
    if (!header.open(QIODevice::ReadOnly)) {
        if (error)
            *error = platform::ui::FormatString(kHeaderUnreadable, QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    // The text ends at its first zero byte.
    QByteArray text = header.read(kMaxHeaderFileBytes);
    if (const qsizetype end = text.indexOf('\0'); end >= 0)
        text.truncate(end);
    return text;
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
    // 詳細設定 chooses how the file begins.
    request.panel.templateNumber = kPanel;
    request.panel.setUp = [document](const platform::ui::DialogLayout& panel) {
        // The button is the connection's context, so the connection ends with it. The details
        // dialog opens over the window that holds the button.
        if (auto* details = panel.control<QAbstractButton>(kDetailButton))
            QObject::connect(details, &QAbstractButton::clicked, details, [details, document] {
                CCsvOutDetailDialog dialog(*document, details->window());
                dialog.DoModal();
            });
    };
    const FileDialogAnswer answer = FileDialogs::Run(request);
    if (!answer.ok)
        return false;
    // The folder is remembered as soon as a file is chosen, even if the save fails later.
    settings.dirTable = QFileInfo(answer.path).absolutePath();

    // Read after the save dialog has closed, to pick up a choice just made in the details.
    // Clamping turns a stored 7 into 2 and a -1 into 0, so the cast yields a named mode.
    const auto mode = CsvHeaderMode(std::clamp(document->State().defaults.m_nCSVHeader, 0, 2));
    QByteArray headerText;
    if (mode == CsvHeaderMode::HeaderFile) {
        QString error;
        const auto text = ReadCsvHeaderFile(document->State().defaults.m_strCSVHeaderFile, &error);
        if (!text) {
            Ask(parent, error, platform::ui::MB_OK);
            return false;
        }
        headerText = *text;
    }

    bool utf8 = false;
    if (const auto cell = FindFirstCellOutsideAnsi(table)) {
        // Positions are shown counting from 1. The cell's text is filled in last, so a "%1" inside
        // it is not taken for a placeholder.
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
        // Passing both texts to one arg call keeps a percent sign in the path from being replaced
        // by the error.
        Ask(parent, QStringLiteral("ファイル %1 に書き込めませんでした。\n%2").arg(answer.path, error),
            platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}
