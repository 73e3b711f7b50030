// Answers the scan settings dialog that the next scan shows, as the user would: the given work on
// its controls, then its scan button (or Cancel).
#pragma once

#include "elements/raster/ScanSettingsDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <functional>

inline void AnswerScanSettings(std::function<void(CDialog&)> work = {}, bool scan = true)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, work = std::move(work), scan] {
        auto* dialog = qobject_cast<CDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->windowTitle() != QStringLiteral("スキャン設定"))
            return;
        timer->stop();
        timer->deleteLater();
        if (work)
            work(*dialog);
        if (auto* button = dialog->GetDlgItemAs<QAbstractButton>(scan ? 1 : 2))
            button->click();
    });
    timer->start();
}
