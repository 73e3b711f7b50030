#include "planview/print/skPreviewView.h"

#include "platform/ui/Dialog.h"

#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QVBoxLayout>

skPreviewView::skPreviewView(const platform::print::PrinterSettings& settings, PagePainter painter,
                             Finished finished, QWidget* parent)
    : QWidget(parent), m_printer(platform::print::MakePrinter(settings)), m_finished(std::move(finished))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = std::make_unique<CDialog>(kBarTemplate, this);
    if (m_bar->Create(this)) {
        m_bar->MapCommand(kPrintCommand, [this] { OnPrint(); });
        m_bar->MapCommand(kCloseCommand, [this] { OnClose(); });
        layout->addWidget(m_bar.get());
    }
    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this,
            [painter = std::move(painter)](QPrinter* printer) { painter(*printer); });
    m_preview->fitInView();
    layout->addWidget(m_preview, 1);
    m_preview->updatePreview();
}

skPreviewView::~skPreviewView() = default;

int skPreviewView::PageCount() const { return m_preview->pageCount(); }

// The owner may delete the view while it is told: the call runs on a copy.
void skPreviewView::OnPrint()
{
    if (const Finished finished = m_finished)
        finished(true);
}

void skPreviewView::OnClose()
{
    if (const Finished finished = m_finished)
        finished(false);
}
