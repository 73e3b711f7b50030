/*
 * Runs the property dialog for the selected texts and turns the confirmed values into one change
 * record, which serves both the defaults and the texts themselves.
 */
#include "elements/string/StringProperties.h"

#include "elements/selection/PropertyEdit.h"
#include "elements/selection/SelectionChanges.h"
#include "elements/string/skStringDialog.h"
#include "uikit/ComboFillers.h"

namespace {

void ApplyTexts(const PropertyEditContext& context, const skStringChange& change, const QString& text)
{
    StringHistory::Add(text);
    ApplyConfirmedProperties(
        context, [&](IPropertyDefaults& defaults) { defaults.SetTextDefaults(change); },
        [&] { ApplyStringChangeToSelected(context.list, change); });
}

} // namespace

bool EditStringProperties(const PropertyEditContext& context)
{
    bool several = false;
    // The first selected text fills the dialog, and several decides which of the two dialogs runs.
    const skString* first = FirstSelectedOf<skString>(context.list, several);
    if (!first)
        return false;
    return RunPropertyDialog<skSingleStrChangeDialog, skMultiStrChangeDialog>(
        context, several, [&](auto& dialog) { dialog.SetText(*first); },
        [&](skSingleStrChangeDialog& dialog) {
            // A single text shows all its own values, so all six groups are flagged as meant.
            ApplyTexts(context, dialog.Change(true, true, true, true, true, true), dialog.m_text);
        },
        [&](skMultiStrChangeDialog& dialog) { ApplyTexts(context, dialog.Change(), dialog.m_text); });
}
