// A dialog that asks one record of values: the record goes in when it opens and comes back out
// only after OK, so a cancelled dialog leaves the asker's values as they were.
#pragma once

#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"

template <class Values>
class skValuesDialog : public CDialog
{
public:
    Values m_values{};

    // Runs the dialog on `values`; false on Cancel.
    bool Ask(Values& values)
    {
        m_values = values;
        if (DoModal() != platform::ui::IDOK)
            return false;
        values = m_values;
        return true;
    }

protected:
    using CDialog::CDialog;
};
