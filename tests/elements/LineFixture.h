// Doubles for the line-drawing primitives beyond the model's: a document with
// the line display switch and a first view, an application that can claim the
// software dash platform, a snap list that records its candidates, a symbol
// file host and recorded message boxes; and a fixture that installs them and
// puts every process-wide thing back afterwards. Include it in one source file
// per test binary.
#pragma once

#include "elements/ElementFixture.h"

#include "core/SymbolFiles.h"
#include "core/skPrimitiveList.h"
#include "platform/ui/MessageBox.h"

#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace elementtest {

class LineDocument : public modeltest::TestDocument
{
public:
    bool IsDisplayOn(DisplaySwitch which) const override { return which != DisplayLines || showLines; }
    bool GetFirstViewTransform(ViewTransform& out) const override
    {
        out = firstView;
        return true;
    }

    bool showLines = true;
    ViewTransform firstView;
};

class LineApplication : public modeltest::TestApplication
{
public:
    bool IsSoftwareDashPlatform() const override { return softwareDashes; }
    bool softwareDashes = false;
};

// Records candidates as text; refuses once the capacity is reached.
class RecordingSnap : public ISnapListAccess
{
public:
    std::int32_t GetInputLayer(const SnapList&) const override { return 0; }
    void ClearSegmentCounters(SnapList&) override {}
    void ClearPointCounters(SnapList&) override {}
    int GetSegmentCount(const SnapList&) const override { return 0; }
    int GetPointCount(const SnapList&) const override { return 0; }
    bool AddSegmentCandidate(SnapList&, const skPoint& a, const skPoint& b, int kind, skPrimitive*, int index,
                             int flag) override
    {
        if (lines.size() >= capacity)
            return false;
        lines << QStringLiteral("segment %1,%2 %3,%4 kind %5 index %6 flag %7")
                     .arg(a.x).arg(a.y).arg(b.x).arg(b.y).arg(kind).arg(index).arg(flag);
        return true;
    }
    bool AddPointCandidate(SnapList&, const skPoint& p, int kind, skPrimitive*, int flag) override
    {
        if (lines.size() >= capacity)
            return false;
        lines << QStringLiteral("point %1,%2 kind %3 flag %4").arg(p.x).arg(p.y).arg(kind).arg(flag);
        return true;
    }
    bool FindSameLengthSegment(SnapList&, const skPoint& a, const skPoint& b, const skPoint&, int kind) override
    {
        lines << QStringLiteral("guide %1,%2 %3,%4 kind %5").arg(a.x).arg(a.y).arg(b.x).arg(b.y).arg(kind);
        return true;
    }

    QStringList lines;
    qsizetype capacity = 1000;
};

// What the last symbol save wrote: the processing instruction, the root and the path.
struct SavedSymbol
{
    QString instruction;
    std::shared_ptr<modeltest::TestXmlElement> root;
    QString path;
};

// An XML document of test elements; its save answers `saves` and records what it held.
class RecordingXmlDocument : public IXmlDocumentWriter
{
public:
    RecordingXmlDocument(SavedSymbol& record, bool saves) : m_record(record), m_saves(saves) {}
    XmlElementPtr AddChild(const XmlElementPtr& parent, const QString& name) override
    {
        return m_elements.AddChild(parent, name);
    }
    void SetNodeAttribute(const XmlElementPtr& element, const QString& name, const QString& value) override
    {
        m_elements.SetNodeAttribute(element, name, value);
    }
    XmlElementPtr CreateDocument(const QString& rootName, const QString& target, const QString& text) override
    {
        m_instruction = target + u' ' + text;
        m_root = std::make_shared<modeltest::TestXmlElement>(rootName);
        return m_root;
    }
    bool SaveXML(const QString& path) override
    {
        m_record = {m_instruction, m_root, path};
        return m_saves;
    }

private:
    SavedSymbol& m_record;
    bool m_saves;
    modeltest::TestXmlWriter m_elements;
    std::shared_ptr<modeltest::TestXmlElement> m_root;
    QString m_instruction;
};

class RecordingSymbolHost : public ISymbolFileHost
{
public:
    bool AskSavePath(QString& out) override
    {
        out = path;
        return !path.isEmpty();
    }
    std::unique_ptr<IXmlDocumentWriter> CreateXmlDocument() override
    {
        return std::make_unique<RecordingXmlDocument>(saved, saves);
    }

    QString path; // empty: the dialog is cancelled
    bool saves = true;
    SavedSymbol saved;
};

class LineFixture
{
public:
    LineFixture()
    {
        application.document = &document;
        ModelServices::SetApplication(&application);
        skPrimitiveList::SetSnapAccess(&snap);
        SymbolFiles::SetHost(&symbols);
        previousBoxes = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& request) {
            messages << request.text;
            return int(platform::ui::IDOK);
        });
    }
    ~LineFixture()
    {
        platform::ui::setMessageBoxHandler(previousBoxes);
        SymbolFiles::SetHost(nullptr);
        skPrimitiveList::SetSnapAccess(nullptr);
        ModelServices::Reset();
        ModelState::Reset();
        platform::classlib::ResetSchemas();
    }
    LineFixture(const LineFixture&) = delete;
    LineFixture& operator=(const LineFixture&) = delete;

    LineDocument document;
    LineApplication application;
    RecordingSnap snap;
    RecordingSymbolHost symbols;
    QStringList messages;
    platform::ui::MessageBoxHandler previousBoxes;
};

// The lines a recording context drew, as start and end points.
inline std::vector<std::pair<platform::gdi::Point, platform::gdi::Point>> recordedLines(
    const platform::gdi::RecordingDC& dc)
{
    std::vector<std::pair<platform::gdi::Point, platform::gdi::Point>> out;
    for (const platform::gdi::RecordedCall& call : dc.CallsOf(platform::gdi::Op::LineTo))
        out.push_back({call.points[0], call.points[1]});
    return out;
}

// A snap list is the plan view's; the doubles never look inside it.
inline SnapList& scratchSnapList()
{
    static char storage;
    return reinterpret_cast<SnapList&>(storage);
}

} // namespace elementtest
