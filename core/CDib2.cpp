/*
 * Fetches one page from a scanner and stores it in plane 0 as a header block and a block of 24-bit
 * rows. LoadFromSource loads the source manager, opens it, acquires and closes, in that order, and
 * stage records where it stopped. SetFromGlobalDib then splits the page, and replaces the plane
 * only once both blocks exist.
 */
#include "core/CImage.h"

#include "core/CTwain.h"
#include "core/util/DibFunctions.h"
#include "core/ModelServices.h"

#include <new>

using namespace platform::image;

namespace {

constexpr unsigned IDS_OUT_OF_MEMORY = 33163; // "メモリ不足のため処理を完了できません。"

} // namespace

int CDib2::LoadFromSource(QWidget* source, int& stage)
{
    const std::unique_ptr<CTwain> twain = CTwain::Create();
    if (!twain || !twain->LoadSourceManager()) {
        stage = 0;
        return 0;
    }
    if (!twain->OpenSourceManager(source)) {
        stage = 1;
        return 0;
    }
    if (!twain->Acquire()) {
        stage = 2;
        return 0;
    }
    twain->CloseSourceManager();
    // Set before the page is unpacked: stage 3 with a result of 0 means that a page came but could
    // not be taken over.
    stage = 3;
    return SetFromGlobalDib(std::move(twain->m_transfer)) ? 1 : 0;
}

bool CDib2::SetFromGlobalDib(QByteArray dib)
{
    DibLayout layout;
    if (dib.isEmpty() || ReadDibLayout(dib, layout) != DibError::None)
        return false;
    try {
        QByteArray header;
        QByteArray rows;
        if (layout.bitCount == 24 && layout.compression == BI_RGB) {
            header = dib.first(qsizetype(layout.headerSize));
            rows = dib.sliced(qsizetype(layout.bitsOffset), qsizetype(layout.bitsSize));
        } else {
            QByteArray converted = AllocDib24(layout.width, layout.height);
            if (converted.isEmpty() || !CopyDibPixels(converted, dib))
                throw std::bad_alloc();
            const std::uint64_t stride = DibStride(layout.width, 24);
            header = converted.first(qsizetype(kInfoHeaderSize));
            // The converted block has no palette, so its rows follow the header directly; at width
            // 10 a row's 30 bytes are padded to 32.
            rows = converted.sliced(qsizetype(kInfoHeaderSize), qsizetype(stride * std::uint64_t(layout.height)));
        }
        SetPlane(std::move(header), std::move(rows), 0);
    } catch (const std::bad_alloc&) {
        ModelServices::ShowMessage(IDS_OUT_OF_MEMORY, ModelMessage::Stop);
        return false;
    }
    return true;
}
