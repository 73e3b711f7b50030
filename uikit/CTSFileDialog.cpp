#include "uikit/CTSFileDialog.h"

#include "platform/ui/DialogBuilder.h"
#include "platform/ui/ResourceSource.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>

namespace {

FileDialogHandler& handler()
{
    static FileDialogHandler instance;
    return instance;
}

// Adds the layout save template (its check box and note) under the dialog's own controls; the
// check box found in it, or a plain one where the resources lack the template.
QCheckBox* AddLayoutOnlyBox(QFileDialog& dialog)
{
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid)
        return nullptr;
    auto* host = new QWidget(&dialog);
    QCheckBox* box = nullptr;
    const platform::ui::ResourceSource* source = platform::ui::currentResourceSource();
    const auto* tmpl = source ? source->dialog(CTSFileSaveDialog::kLayoutOnlyTemplate) : nullptr;
    platform::ui::DialogLayout layout;
    if (tmpl && platform::ui::buildDialog(*tmpl, host, layout, nullptr)) {
        host->setMinimumSize(layout.size);
        for (const platform::ui::BuiltControl& control : layout.controls)
            if (control.id == CTSFileSaveDialog::kLayoutOnlyBox)
                box = qobject_cast<QCheckBox*>(control.widget);
    }
    if (!box)
        box = new QCheckBox(QStringLiteral("レイアウトデータのみを保存"), host);
    grid->addWidget(host, grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

FileDialogAnswer RunOnScreen(const FileDialogRequest& request)
{
    QFileDialog dialog(request.parent, request.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    dialog.setNameFilters(FileDialogs::ToNameFilters(request.filter));
    if (!request.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(request.defaultExtension);
    const QFileInfo proposed(request.fileName);
    if (!request.startFolder.isEmpty())
        dialog.setDirectory(request.startFolder);
    else if (proposed.isAbsolute())
        dialog.setDirectory(proposed.absolutePath());
    if (!request.fileName.isEmpty())
        dialog.selectFile(proposed.fileName());
    QCheckBox* box = request.layoutOnlyBox ? AddLayoutOnlyBox(dialog) : nullptr;
    if (box)
        box->setChecked(request.layoutOnly);
    if (request.customise)
        request.customise(dialog);
    FileDialogAnswer answer;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return answer;
    answer.ok = true;
    answer.path = dialog.selectedFiles().constFirst();
    answer.layoutOnly = box ? box->isChecked() : request.layoutOnly;
    return answer;
}

} // namespace

namespace FileDialogs {

FileDialogHandler SetHandler(FileDialogHandler next)
{
    FileDialogHandler previous = std::move(handler());
    handler() = std::move(next);
    return previous;
}

FileDialogAnswer Run(const FileDialogRequest& request)
{
    return handler() ? handler()(request) : RunOnScreen(request);
}

QStringList ToNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        // The file system tells cases apart: each pattern is offered in both.
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            for (const QString& variant : {pattern, pattern.toLower(), pattern.toUpper()})
                if (!patterns.contains(variant))
                    patterns.append(variant);
        out.append(QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' '))));
    }
    return out;
}

} // namespace FileDialogs

CTSFileDialog::CTSFileDialog(bool open, const QString& defaultExtension, const QString& fileName, const QString& filter,
                             QWidget* parent)
{
    m_request.save = !open;
    m_request.defaultExtension = defaultExtension;
    m_request.fileName = fileName;
    m_request.filter = filter;
    m_request.parent = parent;
}

bool CTSFileDialog::DoModal()
{
    m_answer = FileDialogs::Run(m_request);
    return m_answer.ok && !m_answer.path.isEmpty();
}

QString CTSFileDialog::GetFolderPath() const
{
    return m_answer.path.isEmpty() ? QString() : QFileInfo(m_answer.path).absolutePath();
}

CTSFileSaveDialog::CTSFileSaveDialog(const QString& fileName, const QString& defaultExtension, const QString& title,
                                     const QString& filter, bool offerLayoutOnly)
    : CTSFileDialog(false, defaultExtension, fileName, filter)
{
    m_request.overwritePrompt = true;
    m_request.title = title;
    m_request.layoutOnlyBox = offerLayoutOnly;
    m_nLayoutOnly = offerLayoutOnly ? 0 : 1;
    m_request.layoutOnly = m_nLayoutOnly != 0;
}

bool CTSFileSaveDialog::DoModal()
{
    const bool ok = CTSFileDialog::DoModal();
    if (ok && m_request.layoutOnlyBox)
        m_nLayoutOnly = m_answer.layoutOnly ? 1 : 0;
    return ok;
}
