#include "app/program/CommandFailureGuard.h"

#include "app/shell/CCorbelApp.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "platform/ui/MessageBox.h"

namespace {

// "操作の途中でエラーが発生したため、この操作を取り消しました。"
constexpr unsigned kCommandFailedString = 38970;

// The layout back at undo step `step` as undo leaves it, with the steps after it forgotten: no
// redo brings a half-made step back.
void TakeBackSteps(CCorbelDoc& document, std::uint32_t step)
{
    skPrimitiveList& list = *document.GetPrimitiveList();
    if (list.GetCurrentStep() <= step)
        return; // the handler opened no step: the redo history is the user's still
    while (list.GetCurrentStep() > step) {
        const std::uint32_t current = list.GetCurrentStep();
        document.OnEditUndo();
        if (list.GetCurrentStep() == current)
            return;
    }
    // Opening a step forgets the ones after the current; the new one goes again at once.
    list.NextStep();
    list.SetSteps(step);
    document.UpdateSelectionState();
}

} // namespace

CommandFailureGuard::CommandFailureGuard(CCorbelApp& app) : m_app(app)
{
    platform::ui::setCommandGuard(this);
}

CommandFailureGuard::~CommandFailureGuard()
{
    platform::ui::setCommandGuard(nullptr);
}

void CommandFailureGuard::Enter()
{
    const CCorbelDoc* document = m_app.GetDocumentObject();
    m_marks.push_back({document, document ? document->GetPrimitiveList()->GetCurrentStep() : 0});
}

void CommandFailureGuard::Leave()
{
    if (!m_marks.empty())
        m_marks.pop_back();
}

void CommandFailureGuard::Recover(const char* what, bool tell)
{
    m_app.WriteLog(QStringLiteral("コマンドの失敗: %1").arg(QString::fromLocal8Bit(what)));
    // The layout the handler began with, when it is still the open one (a handler that opened
    // another layout leaves that one as it is).
    CCorbelDoc* document = m_app.GetDocumentObject();
    if (!m_marks.empty() && document && m_marks.back().document == document)
        TakeBackSteps(*document, m_marks.back().step);
    if (!tell || m_telling)
        return;
    m_telling = true;
    AfxMessageBox(kCommandFailedString, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
    m_telling = false;
}
