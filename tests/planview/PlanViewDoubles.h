// Doubles for the plan view tests: a mode that records every call it gets and
// answers scripted codes, and a host that records events and posted commands.
#pragma once

#include "core/plugin/tagCUSTOMEVENT.h"
#include "planview/PlanModes.h"
#include "planview/PlanViewHost.h"
#include "planview/skMode.h"

#include <QString>
#include <QStringList>

#include <functional>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace plantest {

// One log shared by the modes of a test, in call order: "<name>.<slot> <args>".
using CallLog = QStringList;

// The mouse and key slots ignore the view they get, append one line to the shared log and answer
// with the code scripted for their slot name. Begin, End and Feedback are logged too, so a test
// with several modes can read from one list which mode was called and in what order. The log is
// held by reference and must outlive the mode.
class FakeMode : public skMode
{
public:
    FakeMode(QString name, CallLog& log) : m_name(std::move(name)), m_log(log) {}

    // The code a slot answers (by slot name); 0 when not given.
    std::map<QString, int> codes;
    // BeginMode returns this as it stands; it is not looked up in codes.
    int beginResult = 1;
    int begins = 0;
    int ends = 0;
    std::function<void(const ::ViewTransform&, DC&)> feedback;

    int OnLButtonDown(CCorbelView*, int f, int x, int y) override { return Mouse("LButtonDown", f, x, y); }
    int OnLButtonUp(CCorbelView*, int f, int x, int y) override { return Mouse("LButtonUp", f, x, y); }
    int OnLButtonDblClk(CCorbelView*, int f, int x, int y) override { return Mouse("LButtonDblClk", f, x, y); }
    int OnRButtonDown(CCorbelView*, int f, int x, int y) override { return Mouse("RButtonDown", f, x, y); }
    int OnRButtonUp(CCorbelView*, int f, int x, int y) override { return Mouse("RButtonUp", f, x, y); }
    int OnRButtonDblClk(CCorbelView*, int f, int x, int y) override { return Mouse("RButtonDblClk", f, x, y); }
    int OnMouseMove(CCorbelView*, int f, int x, int y) override { return Mouse("MouseMove", f, x, y); }
    // The named key slots take no key code, so they log 0: mode "select" writes "select.KeyReturn
    // 0". KeyDown and KeyUp log the code they are given.
    int OnKeyReturn(CCorbelView*, int, int) override { return Key("KeyReturn", 0); }
    int OnKeyPlus(CCorbelView*, int, int) override { return Key("KeyPlus", 0); }
    int OnKeySlash(CCorbelView*, int, int) override { return Key("KeySlash", 0); }
    int OnKeyBack(CCorbelView*, int, int) override { return Key("KeyBack", 0); }
    int OnKeyEscape(CCorbelView*, int, int) override { return Key("KeyEscape", 0); }
    int OnKeyDown(CCorbelView*, int key, int, int) override { return Key("KeyDown", key); }
    int OnKeyUp(CCorbelView*, int key, int, int) override { return Key("KeyUp", key); }
    int BeginMode() override
    {
        // Counted and logged before the result goes back, so a start leaves its trace whatever
        // beginResult holds.
        ++begins;
        m_log.append(m_name + ".Begin");
        return beginResult;
    }
    void EndMode(CCorbelView* view) override
    {
        ++ends;
        m_log.append(m_name + ".End");
        // The base class still does its own ending; the log line comes first, so it precedes
        // anything the base call may log.
        skMode::EndMode(view);
    }
    void DrawFeedback(const ::ViewTransform& view, DC& dc) override
    {
        m_log.append(m_name + ".Feedback");
        // Calling an empty std::function throws, so a test that sets no feedback gets the log line
        // alone.
        if (feedback)
            feedback(view, dc);
    }

private:
    int Answer(const QString& slot)
    {
        // Looked up with find, as operator[] would add an entry for each slot asked about and
        // change the test's script.
        const auto it = codes.find(slot);
        return it == codes.end() ? 0 : it->second;
    }
    int Mouse(const char* slot, int flags, int x, int y)
    {
        // For mode "select", Mouse("LButtonDown", 1, 30, 40) logs "select.LButtonDown 1 30 40":
        // the flags come first, then x and y.
        m_log.append(QStringLiteral("%1.%2 %3 %4 %5").arg(m_name, slot).arg(flags).arg(x).arg(y));
        return Answer(slot);
    }
    int Key(const char* slot, int key)
    {
        m_log.append(QStringLiteral("%1.%2 %3").arg(m_name, slot).arg(key));
        return Answer(slot);
    }

    QString m_name;
    CallLog& m_log;
};

class RecordingViewHost : public IPlanViewHost
{
public:
    bool HasApplication() const override { return hasApplication; }
    bool GetContinuousInput() const override { return continuous; }
    bool HasMainFrame() const override { return true; }
    void UpdateAllBars(bool) override { ++barRefreshes; }
    void RaiseEvent(tagCUSTOMEVENT& record, int eventNumber) override
    {
        // The number is stored with Param7 as the caller sent it, before an answer overwrites it
        // below.
        events.emplace_back(eventNumber, record.Param7);
        // Only event 100 is answered, by writing into the caller's record. With escapeAnswer null,
        // Param7 goes back unchanged.
        if (eventNumber == 100 && escapeAnswer)
            record.Param7 = *escapeAnswer;
    }
    void PostCommand(unsigned id) override { commands.push_back(id); }
    void UpdateScrollBarsAndViews() override { ++viewUpdates; }
    void SetStatusText(const QString& text) override { statusTexts << text; }

    bool hasApplication = true;
    bool continuous = false;
    // Not owned: the int it points to must live as long as events can be raised.
    const int* escapeAnswer = nullptr;
    int barRefreshes = 0;
    int viewUpdates = 0;
    std::vector<std::pair<int, int>> events;
    std::vector<unsigned> commands;
    QStringList statusTexts;
};

// Installs the host and a select mode factory making "select" fake modes for the test's scope.
class HostScope
{
public:
    // The host is installed by address and the factory keeps a reference to the log, so both must
    // outlive the scope. A fixture therefore declares them before its HostScope member, since
    // members are destroyed in reverse order.
    HostScope(RecordingViewHost& host, CallLog& log)
    {
        PlanViewHost::Set(&host);
        PlanModes::SetSelectModeFactory([&log] { return std::make_unique<FakeMode>("select", log); });
    }
    ~HostScope()
    {
        // Clears more than the constructor set: a text mode factory or door replacer installed
        // during the test is dropped as well, so that none reaches the next test.
        PlanViewHost::Set(nullptr);
        PlanModes::SetSelectModeFactory({});
        PlanModes::SetTextModeFactory({});
        PlanModes::SetDoorReplacer({});
    }
};

} // namespace plantest
