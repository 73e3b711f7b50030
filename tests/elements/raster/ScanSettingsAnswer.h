// Answers the scan settings dialog that the next scan shows, as the user would: the given work on
// its controls, then its scan button (or Cancel). Answered() says whether the dialog came.
#pragma once

#include "elements/raster/ScanSettingsDialog.h"
#include "support/Waits.h"

#include <QAbstractButton>

#include <functional>

class ScanSettingsAnswer : public testwait::ModalDialogAnswer
{
public:
    explicit ScanSettingsAnswer(std::function<void(CDialog&)> work = {}, bool scan = true)
        : ModalDialogAnswer(
              [work = std::move(work), scan](QWidget* shown) {
                  auto& dialog = static_cast<CDialog&>(*shown);
                  if (work)
                      work(dialog);
                  dialog.GetDlgItemAs<QAbstractButton>(scan ? 1 : 2)->click();
              },
              [](QWidget* shown) {
                  return qobject_cast<CDialog*>(shown) && shown->windowTitle() == QStringLiteral("スキャン設定");
              })
    {
    }
};
