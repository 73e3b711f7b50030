/*
 * Holds bitmaps as pairs of header and row blocks and reduces the colours of plane 1 to a palette.
 * SetPlane supplies the blocks; MakePalette checks them, then feeds each pixel to an octree whose
 * leaves sum the colours that reach them. Leaves are merged while the pixels are read, so the tree
 * stays small, and each leaf left at the end gives one entry, its average colour. Plane 1 must be
 * filled first; the picture in plane 0 is not consulted.
 */
#include "core/CImage.h"

#include "platform/image/CxImage.h"

#include <cstdlib>
#include <memory>
#include <new>

using namespace platform::image;

namespace {

constexpr int kLeafLevel = 8;

bool validPlane(int plane) { return plane >= 0 && plane < CImage::kPlaneCount; }

// The colour octree: inner nodes at levels 0 to 7 branch on one bit of each
// channel; leaves (level 8, or nodes reduced into leaves) sum the colours
// that reach them.
class Octree
{
public:
    void Insert(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
    {
        // Points at the owning pointer rather than the node, so a missing node can be created in
        // place.
        std::unique_ptr<Node>* slot = &m_root;
        for (int level = 0;; ++level) {
            if (!*slot) {
                *slot = std::make_unique<Node>();
                // At level 8 all eight bits of each channel are used up, so a node created there
                // stands for one exact colour. Inner nodes join their level's list instead, where
                // ReduceTo finds them without walking the tree.
                if (level == kLeafLevel) {
                    (*slot)->leaf = true;
                    ++m_leaves;
                } else {
                    (*slot)->next = m_reducible[level];
                    m_reducible[level] = slot->get();
                }
            }
            Node* node = slot->get();
            // After a merge a leaf can lie above level 8; colours then stop there and their lower
            // bits no longer tell them apart.
            if (node->leaf) {
                ++node->count;
                node->red += red;
                node->green += green;
                node->blue += blue;
                return;
            }
            // The highest bits branch first: red 200, green 100, blue 50 takes child 4 (bits 1, 0,
            // 0) at level 0 and child 6 (bits 1, 1, 0) at level 1.
            const int shift = 7 - level;
            const int child = (((red >> shift) & 1) << 2) | (((green >> shift) & 1) << 1) | ((blue >> shift) & 1);
            slot = &node->children[std::size_t(child)];
        }
    }

    // Merges the deepest reducible node into a leaf while there are too many.
    void ReduceTo(int leaves)
    {
        while (m_leaves > leaves) {
            int level = 7;
            while (level > 0 && !m_reducible[level])
                --level;
            // No inner node exists below this level, so the children are all leaves with finished
            // sums. The list's head is the node created last.
            Node* node = m_reducible[level];
            if (!node)
                return;
            // Unlinked before it becomes a leaf, so that it is not reduced a second time.
            m_reducible[level] = node->next;
            int merged = 0;
            for (auto& child : node->children) {
                if (!child)
                    continue;
                node->count += child->count;
                node->red += child->red;
                node->green += child->green;
                node->blue += child->blue;
                child.reset();
                ++merged;
            }
            node->leaf = true;
            // Three leaves merged into one take 237 down to 235. A node with a single child leaves
            // the count as it was, and the loop goes on to the next node.
            m_leaves += 1 - merged;
        }
    }

    int Leaves() const { return m_leaves; }

    // One entry per leaf, depth first with children in index order.
    void Collect(std::vector<RGBQUAD>& out) const { collect(m_root.get(), out); }

private:
    struct Node
    {
        bool leaf = false;
        std::uint64_t count = 0;
        std::uint64_t red = 0, green = 0, blue = 0;
        std::array<std::unique_ptr<Node>, 8> children;
        Node* next = nullptr; // in its level's list of reducible nodes
    };

    static void collect(const Node* node, std::vector<RGBQUAD>& out)
    {
        if (!node)
            return;
        if (node->leaf) {
            // Each leaf has received at least one colour, so count is not 0 here. The division
            // rounds down: reds of 10 and 13 give 23 / 2 = 11.
            out.push_back({std::uint8_t(node->blue / node->count), std::uint8_t(node->green / node->count),
                           std::uint8_t(node->red / node->count), 0});
            return;
        }
        for (const auto& child : node->children)
            collect(child.get(), out);
    }

    std::unique_ptr<Node> m_root;
    std::array<Node*, kLeafLevel> m_reducible{};
    int m_leaves = 0;
};

} // namespace

CImage::~CImage() = default;

int CImage::LoadFromSource(QWidget*, int&) { return 0; }

QSize CImage::GetSize() const { return {m_width, m_height}; }

int CImage::MakePalette(std::vector<RGBQUAD>& colours)
{
    BITMAPINFOHEADER header;
    if (!header.Read(m_headers[1]) || header.biWidth <= 0 || header.biHeight == 0)
        return 0;
    const std::int64_t width = header.biWidth;
    // Widened before the sign is dropped, because the lowest 32-bit height has no positive 32-bit
    // counterpart.
    const std::int64_t height = std::llabs(std::int64_t(header.biHeight));
    const std::uint64_t stride = DibStride(width, header.biBitCount);
    // The rows are read as three bytes a pixel: the row and the block must hold them.
    if (stride < std::uint64_t(3 * width) || stride * std::uint64_t(height) > std::uint64_t(m_rows[1].size()))
        return 0;
    Octree tree;
    const auto* bits = reinterpret_cast<const std::uint8_t*>(m_rows[1].constData());
    try {
        for (std::int64_t y = 0; y < height; ++y) {
            const std::uint8_t* row = bits + std::uint64_t(y) * stride;
            for (std::int64_t x = 0; x < width; ++x) {
                tree.Insert(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                // One Insert adds at most one leaf, so reducing after each pixel keeps the tree to
                // 237 leaves at its largest.
                tree.ReduceTo(kMaxPaletteEntries);
            }
        }
        std::vector<RGBQUAD> entries;
        entries.reserve(std::size_t(tree.Leaves()));
        tree.Collect(entries);
        // Handed over last, so the caller's colours are unchanged when memory runs out.
        colours = std::move(entries);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return int(colours.size());
}

std::uint8_t* CImage::GetBits(int plane)
{
    // The non-const data() first detaches bytes shared with another QByteArray, so writes through
    // the pointer change this plane only. Replacing the plane with SetPlane ends the pointer's
    // life.
    return validPlane(plane) && !m_rows[plane].isEmpty() ? reinterpret_cast<std::uint8_t*>(m_rows[plane].data())
                                                         : nullptr;
}

std::uint8_t* CImage::GetHeader(int plane)
{
    return validPlane(plane) && !m_headers[plane].isEmpty()
        ? reinterpret_cast<std::uint8_t*>(m_headers[plane].data())
        : nullptr;
}

void CImage::SetPlane(QByteArray header, QByteArray rows, int plane)
{
    if (!validPlane(plane))
        return;
    m_headers[plane] = std::move(header);
    m_rows[plane] = std::move(rows);
}

qsizetype CImage::GetBitsSize(int plane) const { return validPlane(plane) ? m_rows[plane].size() : 0; }

qsizetype CImage::GetHeaderSize(int plane) const { return validPlane(plane) ? m_headers[plane].size() : 0; }

int CImage::GetEncoderClsid(const QString& mimeType, std::uint32_t& encoder)
{
    const std::vector<CxImage::EncoderInfo>& encoders = CxImage::GetEncoders();
    for (std::size_t i = 0; i < encoders.size(); ++i) {
        if (encoders[i].mimeType == mimeType) {
            // Written on a match only; a result of -1 leaves encoder as it was.
            encoder = encoders[i].type;
            return int(i);
        }
    }
    return -1;
}
