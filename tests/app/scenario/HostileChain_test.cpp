// Hostile values in the records of a layout and of a group file, taken through the running program
// the way a user takes a file: opened (a group file loaded into the sample layout), zoomed to all,
// the plan drawn, the 3D window opened and the print preview shown. The files are the shipped
// sample layout and a group file of all its objects, with NaN, infinities, 1e300, INT_MAX and
// INT_MIN written over the numbers of every stream of their compound-file images. Under the
// sanitizer build any undefined behaviour on the way stops the test; in either build, nothing
// that is no number or lies beyond any plan is left in the layout.
#include "ScenarioProgram.h"

#include "app/mainframe/CMainFrame.h"
#include "core/persist/CCompoundStorage.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocumentMessages.h"
#include "document/GroupPartFile.h"
#include "document/PlanReach.h"
#include "elements/wall/skWall.h"
#include "parts/groupfile/GroupFileHead.h"
#include "planview/CCorbelView.h"
#include "planview/commands/PrintCommands.h"
#include "planview/print/skPreviewView.h"
#include "platform/storage/MemoryBlock.h"
#include "platform/storage/Storage.h"
#include "platform/storage/Stream.h"
#include "support/WindowWait.h"
#include "uikit/CTSFileDialog.h"
#include "view3d/View3DWindow.h"
#include "view3d/skViewChild.h"
#include "view3d/skViewFrame.h"

#include <QFile>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr unsigned ID_FILE_OPEN = 57601;
constexpr unsigned ID_ZOOM_ALL = 32806;
constexpr unsigned ID_3D_WINDOW = 32897;
constexpr unsigned ID_GROUP_LOAD = 33110;

const QString kSample = QStringLiteral(TESSARO_BIN_DIR "/data/sample/サンプル.q3d");

// A value written over the numbers of a record: over its doubles, and for the integer limits over
// its int32 fields too (a double takes them as the number they are).
struct Hostile
{
    const char* name;
    double asDouble;
    std::optional<std::int32_t> asInt;
};
const Hostile kHostile[] = {
    {"NaN", std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    {"PlusInf", std::numeric_limits<double>::infinity(), std::nullopt},
    {"MinusInf", -std::numeric_limits<double>::infinity(), std::nullopt},
    {"1e300", 1e300, std::nullopt},
    {"IntMax", double(INT_MAX), INT_MAX},
    {"IntMin", double(INT_MIN), INT_MIN},
};
// Each file takes a value in every kResidues-th number of each stream, starting at each residue in
// turn: every number of every record is written over once per value, a few at a time, and a
// record's first hostile number does not hide the others from the run.
constexpr int kResidues = 2;

// Whether the eight bytes are a double as the program stores one: 0, or a number of the size of a
// length, a scale, an angle or a colour share (an int32 pair read so is tiny or huge).
bool LooksLikeDouble(const char* bytes)
{
    double value = 0;
    std::memcpy(&value, bytes, sizeof value);
    const double size = std::fabs(value);
    return value == 0 || (size >= 1e-6 && size <= 1e12);
}

// Writes the value over every double of the stream that is not 0, wherever it starts.
void WriteOverNonZeroDoubles(QByteArray& stream, double value)
{
    for (qsizetype at = 0; at + 8 <= stream.size(); at += 2) {
        char* field = stream.data() + at;
        double stored = 0;
        std::memcpy(&stored, field, sizeof stored);
        if (stored != 0 && LooksLikeDouble(field)) {
            qToLittleEndian(value, field);
            at += 6;
        }
    }
}

// Writes the value over the chosen numbers of the stream (by their index): doubles where eight
// bytes read as one, int32 fields elsewhere (for the integer limits).
void WriteOver(QByteArray& stream, const Hostile& value, const std::function<bool(int index)>& chosen)
{
    int index = 0;
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        char* field = stream.data() + at;
        const bool isDouble = at + 8 <= stream.size() && LooksLikeDouble(field);
        const bool zero = isDouble && std::all_of(field, field + 8, [](char c) { return c == 0; });
        // Eight zero bytes are a zero double or two zero int32 fields: each value takes them as it can.
        if (isDouble && !(zero && value.asInt)) {
            if (chosen(index++))
                qToLittleEndian(value.asDouble, field);
            at += 8;
            continue;
        }
        if (value.asInt && chosen(index))
            qToLittleEndian(*value.asInt, field);
        index += value.asInt ? 1 : 0;
        at += 4;
    }
}

// A change of one stream, told the stream's path in the image ("CorbelDoc/DBGpaper").
using StreamChange = std::function<void(const QString& path, QByteArray& stream)>;

void WriteOverStorage(platform::storage::Storage& storage, const QString& path, const StreamChange& change)
{
    using namespace platform::storage;
    for (const ElementInfo& element : storage.EnumElements()) {
        if (element.isStorage) {
            std::shared_ptr<Storage> inner;
            if (Succeeded(storage.OpenStorage(element.name, StgmReadWrite | StgmShareExclusive, inner)))
                WriteOverStorage(*inner, path + element.name + u'/', change);
            continue;
        }
        std::shared_ptr<Stream> stream;
        QByteArray bytes;
        if (Failed(storage.OpenStream(element.name, StgmReadWrite | StgmShareExclusive, stream))
            || !stream->ReadBytes(stream->Size(), bytes))
            continue;
        change(path + element.name, bytes);
        stream->Seek(0, SeekOrigin::Set);
        stream->WriteBytes(bytes);
    }
}

// The compound-file image with every stream changed; empty when it cannot be opened.
QByteArray ChangedImage(const QByteArray& image, const StreamChange& change)
{
    const auto block = platform::storage::MemoryBlock::fromBytes(image);
    CCompoundStorage storage;
    if (!storage.OpenOnHGlobal(block))
        return {};
    WriteOverStorage(*storage.m_root, {}, change);
    storage.m_root->Commit();
    const QByteArray changed = block->bytes().left(qsizetype(storage.GetSize()));
    storage.Close();
    return changed;
}

QByteArray Int32Bytes(std::int32_t value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A layout file: its version, the image's size and the image.
QByteArray ChangedLayout(const QByteArray& file, const StreamChange& change)
{
    const QByteArray image = ChangedImage(file.mid(8, qFromLittleEndian<std::int32_t>(file.data() + 4)), change);
    return file.left(4) + Int32Bytes(std::int32_t(image.size())) + image;
}

// A group file of the current form: its head up to the preview's offset, the offset, the image's
// size and the image; no preview.
QByteArray ChangedGroupFile(const QByteArray& file, const StreamChange& change)
{
    const std::optional<GroupFileHead::Head> head = GroupFileHead::Read(file);
    if (!head)
        return {};
    const qsizetype sizeAt = head->headEnd;
    const QByteArray image = ChangedImage(file.mid(sizeAt + 4, qFromLittleEndian<std::int32_t>(file.data() + sizeAt)), change);
    return file.left(sizeAt - 4) + Int32Bytes(std::int32_t(sizeAt + 4 + image.size()))
           + Int32Bytes(std::int32_t(image.size())) + image;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The objects of the layout that are no number or lie beyond any plan.
int ObjectsOutOfPlan(const CCorbelDoc& document)
{
    int outside = 0;
    for (skPrimitive* object : document.GetPrimitiveList()->GetAliveMembers())
        outside += PlanReach::IsPlaced(*object) ? 0 : 1;
    return outside;
}

// The running program the cases share, with a profile of its own: a start per case would take
// most of the run.
class ChainProgram
{
public:
    ChainProgram()
    {
        // Whatever the layout, the user goes on without saving it.
        m_profile.SetAnswer(platform::ui::IDNO);
        m_previousDialogs = FileDialogs::SetHandler([this](const FileDialogRequest&) {
            return FileDialogAnswer{!m_chosen.isEmpty(), m_chosen};
        });
        m_program = std::make_unique<scenario::Program>(m_profile, QStringList{}, false);
    }
    ~ChainProgram()
    {
        m_program.reset();
        FileDialogs::SetHandler(m_previousDialogs);
    }

    scenario::Program& Program() { return *m_program; }
    scenario::Profile& Profile() { return m_profile; }

    // A file command answered in its file dialog with the path.
    void CommandWithFile(unsigned id, const QString& path)
    {
        m_chosen = path;
        m_program->Command(id);
        m_chosen.clear();
    }

private:
    scenario::Profile m_profile;
    QString m_chosen;
    FileDialogHandler m_previousDialogs;
    std::unique_ptr<scenario::Program> m_program;
};

enum class FileKind { Layout, GroupFile };

class HostileChain : public ::testing::Test
{
public:
    static void SetUpTestSuite() { s_chain = new ChainProgram; }
    static void TearDownTestSuite()
    {
        delete s_chain;
        s_chain = nullptr;
    }

protected:
    void SetUp() override { ASSERT_TRUE(s_chain->Program().Started()); }

    scenario::Program& program() { return s_chain->Program(); }
    scenario::Profile& profile() { return s_chain->Profile(); }
    void CommandWithFile(unsigned id, const QString& path) { s_chain->CommandWithFile(id, path); }

    // The sample layout open, with every object selected.
    CCorbelDoc& OpenSampleAllSelected()
    {
        CommandWithFile(ID_FILE_OPEN, kSample);
        CCorbelDoc& document = *program().Document();
        EXPECT_GT(document.GetPrimitiveList()->CountAlive(), 0) << "the sample layout did not open";
        document.GetPrimitiveList()->ForEach([](skPrimitive* object) { object->Select(); });
        return document;
    }

    // What a user does with the layout now open: zoom to all, look at the plan, open the 3D
    // window and close it, look at the print preview and close it.
    void TakeThroughTheChain()
    {
        program().Command(ID_ZOOM_ALL);
        const planview::ViewTransform& view = program().View()->Transform();
        EXPECT_TRUE(std::isfinite(view.originX) && std::isfinite(view.originY) && std::isfinite(view.scale)
                    && view.scale > 0);
        EXPECT_EQ(ObjectsOutOfPlan(*program().Document()), 0);
        EXPECT_FALSE(program().View()->grab().isNull());

        program().Command(ID_3D_WINDOW);
        View3DWindow* window = program().Window3D();
        ASSERT_TRUE(window && window->IsWindow()) << "the 3D window did not open";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Frame(), kWindowWaitMs));
        EXPECT_FALSE(window->Frame()->View()->GrabScene().isNull());
        program().Command(ID_3D_WINDOW);
        EXPECT_FALSE(window->IsWindow()) << "the 3D window did not close";

        program().Command(PrintCommands::kPreview);
        skPreviewView* preview = PrintCommands::CurrentPreview();
        ASSERT_NE(preview, nullptr) << "no print preview";
        EXPECT_FALSE(preview->Preview()->grab().isNull());
        preview->OnClose();
        scenario::Program::Settle();
        EXPECT_EQ(PrintCommands::CurrentPreview(), nullptr);
    }

private:
    static ChainProgram* s_chain;
};

ChainProgram* HostileChain::s_chain = nullptr;

// One file of each kind for each value and residue.
struct Variant
{
    FileKind kind;
    int value;   // index into kHostile
    int residue; // which of every kResidues numbers take the value
};

class HostileFile : public HostileChain, public ::testing::WithParamInterface<Variant>
{
};

TEST_P(HostileFile, OpensDrawsAndShowsIn3DAndInThePrintPreview)
{
    const Variant variant = GetParam();
    const Hostile& value = kHostile[variant.value];
    const StreamChange change = [&](const QString&, QByteArray& stream) {
        WriteOver(stream, value, [&](int index) { return index % kResidues == variant.residue; });
    };
    if (variant.kind == FileKind::Layout) {
        const QByteArray sample = FileBytes(kSample);
        ASSERT_FALSE(sample.isEmpty()) << "no sample layout at " << kSample.toStdString();
        const QString path = profile().Path(QStringLiteral("hostile.q3d"));
        ASSERT_TRUE(WriteBytes(path, ChangedLayout(sample, change)));
        CommandWithFile(ID_FILE_OPEN, path);
    } else {
        // Made once: every object of the sample layout.
        static const QByteArray group = GroupPartFile::Build(OpenSampleAllSelected(), {});
        ASSERT_FALSE(group.isEmpty());
        const QString path = profile().Path(QStringLiteral("hostile.q3p"));
        ASSERT_TRUE(WriteBytes(path, ChangedGroupFile(group, change)));
        CommandWithFile(ID_FILE_OPEN, kSample);
        CommandWithFile(ID_GROUP_LOAD, path);
    }
    TakeThroughTheChain();
}

std::vector<Variant> AllVariants()
{
    std::vector<Variant> variants;
    for (const FileKind kind : {FileKind::Layout, FileKind::GroupFile})
        for (int value = 0; value < int(std::size(kHostile)); ++value)
            for (int residue = 0; residue < kResidues; ++residue)
                variants.push_back({kind, value, residue});
    return variants;
}

INSTANTIATE_TEST_SUITE_P(EveryRecord, HostileFile, ::testing::ValuesIn(AllVariants()),
                         [](const ::testing::TestParamInfo<Variant>& info) {
                             return std::string(info.param.kind == FileKind::Layout ? "Layout_" : "GroupFile_")
                                    + kHostile[info.param.value].name + "_" + std::to_string(info.param.residue);
                         });

// A group file whose walls reach 1e300 mm: the walls stay out, and the user is told so in the
// words of a layout's load.
TEST_F(HostileChain, AGroupFileOfWallsBeyondAnyPlanLeavesThemOutAndSaysSo)
{
    CCorbelDoc& document = OpenSampleAllSelected();
    const auto walls = [&document] {
        int count = 0;
        for (skPrimitive* object : document.GetPrimitiveList()->GetAliveMembers())
            count += dynamic_cast<skWall*>(object) ? 1 : 0;
        return count;
    };
    const int sampleWalls = walls();
    ASSERT_GT(sampleWalls, 0);
    const QByteArray file = ChangedGroupFile(GroupPartFile::Build(document, {}), [&](const QString& path, QByteArray& stream) {
        // The points of the walls' centre lines.
        if (path.contains(QStringLiteral("/Wall/Polyline/Polyline")))
            WriteOverNonZeroDoubles(stream, 1e300);
    });
    const QString path = profile().Path(QStringLiteral("far-walls.q3p"));
    ASSERT_TRUE(WriteBytes(path, file));
    const qsizetype said = profile().Messages().size();
    CommandWithFile(ID_GROUP_LOAD, path);
    EXPECT_EQ(walls(), sampleWalls) << "walls beyond any plan were loaded";
    EXPECT_EQ(profile().Messages().mid(said),
              QStringList{DocumentMessages::Text(DocumentMessages::ObjectsOutOfPlan).arg(sampleWalls)});
    TakeThroughTheChain();
}

} // namespace
