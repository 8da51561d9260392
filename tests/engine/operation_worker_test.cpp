// Operations on the worker thread: the window's state takes what the worker recorded, in
// the order it recorded it, one operation at a time, after the restore point, and a bulk
// operation stopped half-way keeps its first half as a synchronous run would.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "actions/restore_point.h"
#include "actions/timer_holder.h"
#include "engine/catalog.h"
#include "engine/engine_fixture.h"
#include "engine/operation_worker.h"

namespace {

// Command line the simulated process runner matches on. Holding it keeps the hibernate tweak's
// tool running, so the test can look at the operation while it is still in flight.
const std::u16string kHibernateOff = u"powercfg /h off";
// This is the powercfg call the power plan runs when setting a scheme directly is denied. The
// tests either hold it or give it an exit code.
const std::u16string kSchemeMin = u"powercfg /setactive SCHEME_MIN";

// Fixture over EngineTest that shares its `state`. Each test drives the worker through
// StartOperation and reads the window's side through TakeWorkerReports or WaitForOperationIdle.
class OperationWorkerTest : public EngineTest {
  protected:
    // Whatever a test left blocking is released before the idle wait. A held process or a busy
    // restore point would keep the operation running until the 20 s wait ran out.
    void TearDown() override {
        sim::ReleaseProcess();
        // An operation still waiting for the restore point would never finish while this stays
        // true.
        RestorePointBusy.store(false);
        EXPECT_TRUE(WaitForOperationIdle(state, 20000));
        // Reset after the worker is idle, so the next test's operation does not read the Created
        // outcome left by this one.
        RestorePointStatus.store(RestorePointOutcome::None);
        // The Competitive profile holds the timer resolution.
        if (TimerHolderRunning.load())
            StopTimerHolder();
    }
    // The SAFE reversible tweaks in the order the safe set takes them.
    static std::vector<std::string> SafeSet() {
        std::vector<std::string> ids;
        for (const TweakEntry& entry : TweakCatalog) {
            // The catalog is walked in order, so the result keeps the order in which the bulk test
            // expects the tweaks to run. The split at "powerplan" depends on that order.
            if (entry.risk == RiskLevel::Safe && entry.reversible)
                ids.emplace_back(entry.id);
        }
        return ids;
    }
};

// The gap under test lies between the worker writing its captures to disk and the window's state
// taking the result. Holding the tool open keeps that gap open.
TEST_F(OperationWorkerTest, TheWindowsStateTakesTheResultOnceTheToolHasRun) {
    sim::HoldProcess(kHibernateOff);
    ASSERT_TRUE(StartOperation(state, ToggleRequest(state, "hibernate")));
    // Once the process is held, the worker has already saved the captures that come before running
    // the tool.
    ASSERT_TRUE(sim::WaitUntilHeld(20000));

    // The tool runs: the captures are on disk, the window's state not changed yet.
    AppState onDisk;
    ASSERT_TRUE(DecodeState(*StateFile(), onDisk));
    EXPECT_TRUE(IsApplied(onDisk, "hibernate"));
    // Reports taken mid-run do not yet carry this tweak's result. It only reaches `state` once the
    // operation ends, as the next two checks show.
    TakeWorkerReports(state);
    EXPECT_FALSE(IsApplied(state, "hibernate"));
    EXPECT_TRUE(state.LogEntries.empty());
    const std::optional<OperationView> running = CurrentOperation();
    ASSERT_TRUE(running.has_value());
    EXPECT_EQ(running->control, "hibernate");
    EXPECT_EQ(running->label, "applying Hibernation");
    // No restore point is busy, so the operation went straight to work.
    EXPECT_FALSE(running->waiting);
    // One at a time: a second operation is refused and changes nothing.
    EXPECT_FALSE(StartOperation(state, ToggleRequest(state, "fso")));

    // Releasing the tool lets the toggle finish. WaitForOperationIdle then takes the final report
    // into `state`.
    sim::ReleaseProcess();
    ASSERT_TRUE(WaitForOperationIdle(state, 20000));
    EXPECT_FALSE(CurrentOperation().has_value());
    EXPECT_TRUE(IsApplied(state, "hibernate"));
    EXPECT_FALSE(IsApplied(state, "fso"));
    EXPECT_EQ(Log(), std::vector<std::string>{"applied  Hibernation"});
    EXPECT_EQ(state.LastMessage, "applied  Hibernation");
    EXPECT_EQ(state.LastKind, LogKind::Success);
    // The file on disk must match the encoding of the state the window now holds, not the earlier
    // worker capture.
    EXPECT_EQ(StateFile(), EncodeState(state));
    // find returns the first match. Offset 10 (8 characters of time plus two spaces) therefore
    // puts the message on session.log's first line.
    EXPECT_EQ(SessionLog().find("applied  Hibernation"), 10u);  // after "hh:mm:ss  "
}

TEST_F(OperationWorkerTest, TheStateFileAndTheLogReadAsAfterASynchronousRun) {
    // Each run calls SetUp again and clears `state`. The synchronous and worker runs then start
    // from the same simulated machine, so their outputs can be compared byte for byte.
    const auto run = [this](bool onWorker) {
        SetUp();
        state = AppState{};
        sim::TheMachine().power.setDenied = true;  // the power plan fails: a reason to carry
        // The powercfg fallback also fails, so the power plan ends with a reason in both runs.
        sim::TheMachine().processes.exitCodes[kSchemeMin] = 1;
        if (onWorker) {
            EXPECT_TRUE(StartOperation(state, ProfileRequest(state, "Competitive")));
            EXPECT_TRUE(WaitForOperationIdle(state, 20000));
        } else {
            // The Outcome is dropped; only the side effects are compared.
            static_cast<void>(ApplyProfileTweaks(state, "Competitive"));
        }
        std::vector<std::string> lines;
        for (const LogEntry& entry : state.LogEntries)
            lines.push_back(entry.message + " | " + entry.reason);
        // The tuple holds log lines, state file bytes, session.log text and the last message. It
        // dereferences StateFile, so each run must have saved a file.
        return std::make_tuple(lines, *StateFile(), SessionLog(), state.LastMessage);
    };
    const auto synchronous = run(false);
    const auto worker = run(true);
    EXPECT_EQ(std::get<0>(worker), std::get<0>(synchronous));
    EXPECT_EQ(std::get<1>(worker), std::get<1>(synchronous));
    EXPECT_EQ(std::get<2>(worker), std::get<2>(synchronous));
    EXPECT_EQ(std::get<3>(worker), std::get<3>(synchronous));
    EXPECT_TRUE(std::get<3>(worker).starts_with("profile Competitive : "));
}

// The bulk run is stopped while the power plan's powercfg call is held. Every tweak up to and
// including the power plan must stay applied, and a later revert must restore the registry.
TEST_F(OperationWorkerTest, ABulkOperationStoppedHalfWayKeepsItsFirstHalfAppliedAndRevertible) {
    const std::vector<std::string> safeSet = SafeSet();
    const auto powerPlan = std::find(safeSet.begin(), safeSet.end(), "powerplan");
    ASSERT_NE(powerPlan, safeSet.end());
    // The first half includes "powerplan" itself, because the tweak in progress when the stop
    // arrives is allowed to finish.
    const std::vector<std::string> firstHalf(safeSet.begin(), powerPlan + 1);
    // At least one tweak must come after the power plan, or the stop would skip nothing.
    ASSERT_LT(firstHalf.size(), safeSet.size());
    // Snapshot of the registry, used at the end to check that the revert leaves it as found.
    const auto registryBefore = sim::TheMachine().registry.keys;
    // Without rights for the schemes the power plan runs powercfg, which takes its time.
    sim::TheMachine().power.setDenied = true;
    // Holding this command parks the worker inside the power plan tweak.
    sim::HoldProcess(kSchemeMin);
    ASSERT_TRUE(StartOperation(state, SafeSetRequest(state)));
    ASSERT_TRUE(sim::WaitUntilHeld(20000));
    TakeWorkerReports(state);
    // Progress so far: every tweak before the power plan recorded and taken.
    const std::optional<OperationView> running = CurrentOperation();
    ASSERT_TRUE(running.has_value());
    // Say "powerplan" is seventh: six tweaks are done when it is held, so done is 6 and total is
    // the full safe-set size.
    EXPECT_EQ(running->done, static_cast<int>(firstHalf.size()) - 1);
    EXPECT_EQ(running->total, static_cast<int>(safeSet.size()));
    // Tweaks finished before the hold are already in the window's state once reports are taken.
    EXPECT_EQ(state.AppliedSet.size(), firstHalf.size() - 1);

    // The window is closed: the tweak in progress ends, no other starts.
    RequestOperationStop();
    EXPECT_TRUE(CurrentOperation()->stopping);
    // The held power plan is allowed to complete and is kept.
    sim::ReleaseProcess();
    ASSERT_TRUE(WaitForOperationIdle(state, 20000));
    // The transparent comparator matches the set type of AppliedSet, so the two compare with ==.
    const std::set<std::string, std::less<>> firstHalfSet(firstHalf.begin(), firstHalf.end());
    EXPECT_EQ(state.AppliedSet, firstHalfSet);
    // One summary line counts the tweaks that actually ran, including the power plan, e.g. 7 if it
    // was seventh.
    EXPECT_EQ(Log(), std::vector<std::string>{"safe set : " + std::to_string(firstHalf.size()) +
                                              " tweaks"});
    EXPECT_EQ(StateFile(), EncodeState(state));

    // The next run reverts them all, and the registry is as it was.
    AppState next;
    // Loading from disk into a fresh state proves the saved file, not just memory, lists the first
    // half.
    LoadState(next);
    EXPECT_TRUE(RevertEveryTweak(next).failed.empty());
    EXPECT_TRUE(next.AppliedSet.empty());
    // Only keys holding values are compared. Keys that an apply created and the revert left empty
    // do not count as a difference. NoCaseLess orders key names without regard to case.
    std::map<std::u16string, sim::RegistryKeyData, sim::NoCaseLess> values;
    for (const auto& [key, data] : sim::TheMachine().registry.keys) {
        if (!data.values.empty())
            values[key] = data;
    }
    std::map<std::u16string, sim::RegistryKeyData, sim::NoCaseLess> valuesBefore;
    for (const auto& [key, data] : registryBefore) {
        if (!data.values.empty())
            valuesBefore[key] = data;
    }
    EXPECT_EQ(values, valuesBefore);
}

TEST_F(OperationWorkerTest, AnOperationWaitsForTheRestorePointWhoseReportIsRecordedFirst) {
    // A busy restore point makes the operation wait before doing anything.
    RestorePointBusy.store(true);
    ASSERT_TRUE(StartOperation(state, ToggleRequest(state, "menudelay")));
    TakeWorkerReports(state);
    ASSERT_TRUE(CurrentOperation().has_value());
    EXPECT_TRUE(CurrentOperation()->waiting);
    // The simulated clock has not moved since the start, so the elapsed part reads 0 s.
    EXPECT_EQ(OperationStatusText(*CurrentOperation(), sim::TheMachine().tickMs),
              "applying Menu delays · waiting for the restore point · 0 s");
    // While waiting, the worker has written no state file and recorded no log entry.
    EXPECT_FALSE(StateFile().has_value());
    EXPECT_TRUE(state.LogEntries.empty());

    // The outcome is stored before the busy flag is cleared, so the worker sees Created once it
    // stops waiting.
    RestorePointStatus.store(RestorePointOutcome::Created);
    RestorePointBusy.store(false);
    ASSERT_TRUE(WaitForOperationIdle(state, 20000));
    // The restore point's report comes before the tweak's, in the order the worker recorded them.
    EXPECT_EQ(Log(), (std::vector<std::string>{"restore point created", "applied  Menu delays"}));
    EXPECT_TRUE(state.RestorePointCreated);
    EXPECT_TRUE(IsApplied(state, "menudelay"));
    EXPECT_EQ(StateFile(), EncodeState(state));
}

TEST_F(OperationWorkerTest, AStopAskedWhileWaitingStartsNothing) {
    RestorePointBusy.store(true);
    ASSERT_TRUE(StartOperation(state, ToggleRequest(state, "menudelay")));
    // The stop is asked before the restore point frees up, so the worker must give up without
    // starting the toggle.
    RequestOperationStop();
    RestorePointBusy.store(false);
    ASSERT_TRUE(WaitForOperationIdle(state, 20000));
    EXPECT_FALSE(IsApplied(state, "menudelay"));
    // Not even a restore point line is logged.
    EXPECT_TRUE(Log().empty());
}

TEST_F(OperationWorkerTest, TheStatusNamesWhatRunsItsProgressAndHowLong) {
    // Each row holds an OperationView (control, label, done, total, a revert flag, start ms,
    // waiting, stopping), the clock reading, and the expected text.
    const struct {
        OperationView view;
        std::uint64_t nowMs;
        const char* text;
    } rows[] = {
        {{"safe", "safe set", 2, 21, false, 1000, false, false},
         5999,
         "safe set · applying 3 of 21 · 4 s"},
        {{"revert-all", "revert all", 5, 5, true, 1000, false, false},
         1000,
         "revert all · reverting 5 of 5 · 0 s"},
        {{"fso", "applying Exclusive fullscreen", 0, 1, false, 1000, false, false},
         62000,
         "applying Exclusive fullscreen · 61 s"},
        {{"safe", "safe set", 3, 21, false, 1000, false, true},
         3000,
         "safe set · applying 4 of 21 · finishing · 2 s"},
    };
    // Elapsed seconds are truncated: (5999 - 1000) / 1000 gives 4 s. The step shown is done + 1
    // capped at total, so 2 of 21 reads "3 of 21" and 5 of 5 stays "5 of 5". A total of 1 shows no
    // step at all, only 61 s for 62000 - 1000. The stopping flag adds "finishing".
    for (const auto& row : rows)
        EXPECT_EQ(OperationStatusText(row.view, row.nowMs), row.text);
}

}  // namespace
