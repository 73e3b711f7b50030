// The plan's dialogs built from the resource library, with typing into their edits.
#pragma once

#include "elements/ResourceDialogTest.h"

#include "platform/ui/Dialog.h"

#include <QLineEdit>

namespace plantest {

class PlanDialogTest : public elementtest::ResourceDialogTest
{
protected:
    static void Type(CDialog& dialog, unsigned id, const QString& text)
    {
        dialog.GetDlgItemAs<QLineEdit>(id)->setText(text);
    }
};

} // namespace plantest
