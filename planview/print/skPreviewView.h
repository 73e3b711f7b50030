// The print preview: the preview bar (template 410: Print and Close) over the page as the
// printer would get it, painted by the plan's print routine at the size the page takes on the
// screen, so that every line shows as it prints. It takes the plan view's place in the main
// frame while it is open.
#pragma once

#include "platform/print/Printer.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

class CDialog;
class QPaintDevice;
class QPrinter;

class skPreviewView : public QWidget
{
public:
    static constexpr unsigned kBarTemplate = 410;
    static constexpr unsigned kPrintCommand = 58116;
    static constexpr unsigned kCloseCommand = 58112;

    // Paints the page onto a device whose page has the metrics given.
    using PagePainter = std::function<void(QPaintDevice& device, const platform::print::PageMetrics& metrics)>;
    // The bar's buttons: Print (true) or Close (false); the view is closed by its owner.
    using Finished = std::function<void(bool print)>;

    skPreviewView(const platform::print::PrinterSettings& settings, PagePainter painter, Finished finished,
                  QWidget* parent = nullptr);
    ~skPreviewView() override;

    // The area that shows the page on its grey background.
    QWidget* Preview() const { return m_page; }
    int PageCount() const { return 1; }
    // The bar's buttons as a click gives them.
    void OnPrint();
    void OnClose();

private:
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<CDialog> m_bar;
    QWidget* m_page = nullptr;
    Finished m_finished;
};
