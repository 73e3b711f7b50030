/*
 * Reads a part model file in one library session: the bitmap size is asked first, then the model
 * is loaded, measured and its attribute texts fetched. Those texts arrive as narrow bytes and are
 * cut into fields before conversion, because the field widths count narrow characters.
 */
#include "core/PartModelSummary.h"

#include "core/ModelServices.h"
#include "core/PartFileHost.h"
#include "platform/m3d/CCWSDKApi.h"
#include "platform/text/AnsiLength.h"
#include "platform/text/CodePage.h"

namespace {

// Initialises the library for one reading and closes it again however the reading ends.
class LibrarySession
{
public:
    LibrarySession(CCWSDKApi& library, const QString& workFolder) : m_library(library)
    {
        // The library must be initialised before the parts list is created, and that list must
        // exist before it can be made current; the destructor undoes these steps in reverse.
        m_library.Mmi_Initialize();
        m_parts = m_library.Mmi_CreateChildParts(0);
        m_library.Mmi_SetCurrentParts(m_parts);
        m_library.Mmi_SetSearchPath(0, 0, workFolder);
    }
    ~LibrarySession()
    {
        m_library.Mmi_DeleteSearchPath(0, 0);
        m_library.Mmi_SetCurrentParts(0);
        m_library.Mmi_Terminate();
    }
    // A copy would terminate the library a second time when destroyed.
    LibrarySession(const LibrarySession&) = delete;
    LibrarySession& operator=(const LibrarySession&) = delete;

    int parts() const { return m_parts; }

private:
    CCWSDKApi& m_library;
    int m_parts = -1;
};

QByteArray withoutTrailingBlanks(QByteArrayView field)
{
    // Strips only the space character, and a field of nothing but blanks becomes empty.
    while (!field.isEmpty() && field.back() == ' ')
        field.chop(1);
    return field.toByteArray();
}

} // namespace

std::array<QByteArray, 4> SplitAttributeFields(QByteArrayView text)
{
    constexpr int kFieldChars[3] = {48, 48, 16};
    std::array<QByteArray, 4> fields;
    qsizetype position = 0;
    for (int f = 0; f < 3; ++f) {
        const qsizetype start = position;
        // Here n counts characters while position counts bytes, so 48 double-byte characters
        // advance position by 96. A text of 50 single-byte characters gives fields of 48 and 2,
        // then two empty ones.
        for (int n = 0; n < kFieldChars[f] && position < text.size(); ++n)
            position += platform::text::ansiCharSize(text, position);
        fields[size_t(f)] = withoutTrailingBlanks(text.sliced(start, position - start));
    }
    fields[3] = withoutTrailingBlanks(text.sliced(position));
    return fields;
}

bool ReadPartModelSummary(const QString& path, PartModelSummary& summary)
{
    IModelApplication* application = ModelServices::Application();
    IPartFileHost* host = ModelServices::PartFileHost();
    if (!application || !host)
        return false;
    CCWSDKApi& library = host->GetModelLibrary();
    LibrarySession session(library, application->GetTempWorkFolder());

    int bmpSize = 0;
    if (library.Mmi_GetBmpSize(path, nullptr, nullptr, nullptr, &bmpSize) != 0)
        return false;
    QByteArray loadText;
    const int index = library.Mmi_LoadFile(session.parts(), path, &loadText, bmpSize, nullptr);
    // Stored before the index is checked, so loadText is overwritten even if the function then
    // returns false.
    summary.loadText = platform::text::fromAnsi(loadText);
    // A failed load leaves model at -1, letting the one test below catch both failures.
    const int model = index >= 0 ? library.Mmi_GetPartsModelIndex(index) : -1;
    PointF_t low, high, centre, extent;
    if (model < 0 || library.Mmi_GetPartsDefBoundary(index, &low, &high, &centre, &extent) != 0)
        return false;
    // The boundary has the height on y and the plan depth on z.
    summary.width = double(high.x) - double(low.x);
    summary.depth = double(high.z) - double(low.z);
    summary.height = double(high.y) - double(low.y);

    QByteArray attribute, maker;
    // A model without an attribute still succeeds: both arrays stay empty, so maker and all four
    // fields are overwritten with empty texts.
    if (const int a = library.Mmi_GetAttributeIndex(model); a >= 0) {
        library.Mmi_GetAttribute(a, &attribute, nullptr);
        library.Mmi_GetMakerAttribute(a, &maker);
    }
    summary.maker = platform::text::fromAnsi(maker);
    const std::array<QByteArray, 4> fields = SplitAttributeFields(attribute);
    for (size_t i = 0; i < fields.size(); ++i)
        summary.fields[i] = platform::text::fromAnsi(fields[i]);
    return true;
}
