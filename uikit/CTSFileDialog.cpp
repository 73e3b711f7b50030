/*
 * Turns a FileDialogRequest into a FileDialogAnswer. The dialog classes fill a request and pass it
 * to FileDialogs::Run, which settles the start folder, calls the installed handler or RunOnScreen,
 * and remembers the folder of a successful choice. RunOnScreen builds a QFileDialog, stacks the
 * optional template parts under its own controls, and reads them back after exec while the dialog
 * still exists. The handler is one static object shared by all these dialogs.
 */
#include "uikit/CTSFileDialog.h"

#include "platform/paths/DialogFolders.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/ModalFocus.h"
#include "platform/ui/ResourceSource.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>

#include <vector>

namespace {

// Created on first use; as long as it is empty, Run shows the on-screen dialog.
FileDialogHandler& handler()
{
    static FileDialogHandler instance;
    return instance;
}

bool BuildTemplate(unsigned number, QWidget& host, platform::ui::DialogLayout& layout)
{
    const platform::ui::ResourceSource* source = platform::ui::currentResourceSource();
    const auto* tmpl = source ? source->dialog(number) : nullptr;
    if (!tmpl || !platform::ui::buildDialog(*tmpl, &host, layout, nullptr))
        return false;
    // Without a minimum size the dialog's grid could give the host less room than the template's
    // controls take.
    host.setMinimumSize(layout.size);
    return true;
}

// A widget under the dialog's own controls, for a part of the caller's; null when the dialog has
// no grid to take it.
QWidget* AddHost(QFileDialog& dialog)
{
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid)
        return nullptr;
    auto* host = new QWidget(&dialog);
    // rowCount() is the index just past the last row, so each host lands below the earlier ones,
    // across the full width. The order of the calls is therefore the order on screen.
    grid->addWidget(host, grid->rowCount(), 0, 1, grid->columnCount());
    return host;
}

// Adds a template of the resources under the dialog's own controls; the widget that holds it
// and the controls built.
QWidget* AddTemplate(QFileDialog& dialog, unsigned number, platform::ui::DialogLayout& layout)
{
    QWidget* host = AddHost(dialog);
    if (host)
        BuildTemplate(number, *host, layout);
    return host;
}

// The layout save template's check box, or a plain one where the resources lack the template.
QCheckBox* AddLayoutOnlyBox(QFileDialog& dialog)
{
    platform::ui::DialogLayout layout;
    QWidget* host = AddTemplate(dialog, CTSFileSaveDialog::kLayoutOnlyTemplate, layout);
    if (!host)
        return nullptr;
    QCheckBox* box = layout.control<QCheckBox>(CTSFileSaveDialog::kLayoutOnlyBox);
    return box ? box : new QCheckBox(QStringLiteral("レイアウトデータのみを保存"), host);
}

// The size template's radio buttons, largest size first; empty when one is missing. The one of
// the size is checked (3000 and more the first, under 2000 the last, else the middle one).
std::vector<QAbstractButton*> AddSizeChoice(QFileDialog& dialog, int size)
{
    platform::ui::DialogLayout layout;
    std::vector<QAbstractButton*> buttons;
    if (!AddTemplate(dialog, FileDialogs::kSizeTemplate, layout))
        return buttons;
    for (const int id : FileDialogs::kSizeButtons) {
        auto* button = layout.control<QAbstractButton>(unsigned(id));
        // AddTemplate returns its host even when the template could not be built, so missing
        // buttons are noticed here, and the caller gets an empty list instead of a partial one.
        if (!button)
            return {};
        buttons.push_back(button);
    }
    // Which library draws the pictures is not a choice here: the notes about it stay hidden.
    for (const int id : {1363, 1296})
        if (QWidget* text = layout.control<QWidget>(unsigned(id)))
            text->hide();
    // All three buttons exist by now, so the indexes 0 to 2 are valid. A start size of 2500 checks
    // the 2000 button, 1999 or 0 the 1000 one.
    buttons[size >= 3000 ? 0 : size < 2000 ? 2 : 1]->setChecked(true);
    return buttons;
}

int CheckedSize(const std::vector<QAbstractButton*>& buttons, int otherwise)
{
    if (buttons.empty())
        return otherwise;
    // The buttons stand in the order of kSizeButtons, which must match kSizeChoices entry by
    // entry. With no buttons the requested size comes back unchanged; with none checked the answer
    // is 2000.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            return FileDialogs::kSizeChoices[i];
    return 2000;
}

// The lambda keeps references to the dialog and the request, so the request must live as long as
// the dialog can emit signals; in RunOnScreen it does, as the dialog is a local there.
void FollowTypeChanges(QFileDialog& dialog, const FileDialogRequest& request)
{
    if (!request.renameOnTypeChange)
        return;
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &request](const QString& filter) {
        // This is the object name of the name field inside Qt's own dialog; if it is not found,
        // the name stays as typed.
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit)
            return;
        const QString renamed = request.renameOnTypeChange(edit->text(), filter);
        edit->setText(renamed);
        // The default suffix follows the new name: "plan.png" makes it "png". A name without a
        // suffix leaves the former default in force.
        const QString suffix = QFileInfo(renamed).suffix();
        if (!suffix.isEmpty())
            dialog.setDefaultSuffix(suffix);
    });
}

FileDialogAnswer RunOnScreen(const FileDialogRequest& request)
{
    const platform::ui::ModalFocus focus(request.parent);
    QFileDialog dialog(focus.Owner(), request.title);
    // The native dialog has neither the grid that AddHost extends nor the name field that
    // FollowTypeChanges looks up, so Qt's own widgets are needed.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    const QStringList filters = FileDialogs::ToNameFilters(request.filter);
    dialog.setNameFilters(filters);
    // Filter rows count from 1, so 2 selects filters[1]; 0 or a row past the end leaves the
    // dialog's own choice.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(request.defaultExtension);
    // The folder the caller keeps, else that of the proposed name; where neither exists, the
    // last folder used, the documents folder or the home folder.
    const QFileInfo proposed(request.fileName);
    dialog.setDirectory(platform::paths::DialogStartFolder(
        !request.startFolder.isEmpty() ? request.startFolder
                                       : (proposed.isAbsolute() ? proposed.absolutePath() : QString())));
    // Only the name part is selected, since the folder has been set just above.
    if (!request.fileName.isEmpty())
        dialog.selectFile(proposed.fileName());
    QCheckBox* box = request.layoutOnlyBox ? AddLayoutOnlyBox(dialog) : nullptr;
    if (box)
        box->setChecked(request.layoutOnly);
    const std::vector<QAbstractButton*> sizes =
        request.sizeChoice ? AddSizeChoice(dialog, request.outputSize) : std::vector<QAbstractButton*>{};
    FollowTypeChanges(dialog, request);
    if (request.customise)
        request.customise(dialog);
    platform::ui::DialogLayout panel;
    // The panel is added after the check box and the size choice, so it sits below them. Its
    // layout must outlive exec, because confirm reads the controls through it.
    if (QWidget* host = request.panel.templateNumber != 0 ? AddHost(dialog) : nullptr)
        FileDialogs::BuildPanel(request.panel, *host, panel);
    FileDialogAnswer answer;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return answer;
    // The controls are empty when the panel's template was not built; confirm is then left out. A
    // cancelled dialog has already returned above.
    if (request.panel.confirm && !panel.controls.empty())
        request.panel.confirm(panel);
    answer.ok = true;
    answer.path = dialog.selectedFiles().constFirst();
    answer.layoutOnly = box ? box->isChecked() : request.layoutOnly;
    // indexOf gives -1 for an unknown filter, which becomes 0; the first row becomes 1.
    answer.filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    answer.outputSize = CheckedSize(sizes, request.outputSize);
    return answer;
}

} // namespace

namespace FileDialogs {

// The previous handler is handed back so that the caller can install it again later.
FileDialogHandler SetHandler(FileDialogHandler next)
{
    FileDialogHandler previous = std::move(handler());
    handler() = std::move(next);
    return previous;
}

FileDialogAnswer Run(const FileDialogRequest& request)
{
    // Works on a copy, as the request is const; an explicit start folder wins over the kept one.
    FileDialogRequest asked = request;
    if (asked.keptFolder && asked.startFolder.isEmpty())
        asked.startFolder = *asked.keptFolder;
    const FileDialogAnswer answer = handler() ? handler()(asked) : RunOnScreen(asked);
    if (answer.ok) {
        platform::paths::RememberDialogChoice(answer.path);
        // Written through the caller's pointer, which must stay valid during the call. A cancelled
        // dialog leaves the kept folder as it was.
        if (request.keptFolder && !answer.path.isEmpty())
            *request.keptFolder = QFileInfo(answer.path).absolutePath();
    }
    return answer;
}

bool BuildPanel(const FileDialogPanel& panel, QWidget& host, platform::ui::DialogLayout& layout)
{
    if (panel.templateNumber == 0 || !BuildTemplate(panel.templateNumber, host, layout))
        return false;
    if (panel.setUp)
        panel.setUp(layout);
    return true;
}

QStringList ToNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Labels and patterns alternate. "a|*.x;*.y|b|*.z||" splits into a, *.x;*.y, b, *.z and two
    // empty parts; the empty label ends the loop, and the result is "a (*.x *.X *.y *.Y)" and "b
    // (*.z *.Z)". A last label without a pattern is dropped, and an empty filter gives an empty
    // list.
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
    // The whole answer is replaced, so after a cancelled run the path getters no longer return an
    // earlier choice.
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
    // Without the box the state is fixed at 1, layout data only; with it the box starts unticked.
    m_nLayoutOnly = offerLayoutOnly ? 0 : 1;
    m_request.layoutOnly = m_nLayoutOnly != 0;
}

// Hides the base class's DoModal, which is not virtual: a call through a CTSFileDialog reference
// would not update m_nLayoutOnly.
bool CTSFileSaveDialog::DoModal()
{
    const bool ok = CTSFileDialog::DoModal();
    if (ok && m_request.layoutOnlyBox)
        m_nLayoutOnly = m_answer.layoutOnly ? 1 : 0;
    return ok;
}
