/*
 * Tests how a session starts from the options it is handed: an interactive run loads the saved
 * state, logs "optimizer ready" and writes the log file, while a run with a screenshot path logs
 * nothing and takes no instance lock. An unreadable state file is reported after the ready line
 * and then blocks every save for the rest of the session. The remaining tests cover the per-user
 * lock name and the exact-match applied queries.
 */
#include <gtest/gtest.h>

#include "ui/shell_state.h"
#include "app/startup.h"
#include "state/state_file.h"
#include "support/refusal_print.h"
#include "support/sim_fixture.h"

namespace {

class StartupTest : public SimTest {
  protected:
    // Puts the program path in front of the switches, the way a process's command line begins, so
    // ParseCommandLine sees the same argument list it would get from a real process.
    static CommandLineOptions Parsed(std::vector<std::u16string> switches) {
        switches.insert(switches.begin(), u"C:\\Program\\QuillfarrowOptimizer.exe");
        return ParseCommandLine(switches);
    }
    // Google Test builds a new fixture for each test, so every test starts from an empty state and
    // a default shell.
    AppState state;
    ShellState shell;
};

TEST_F(StartupTest, AnInteractiveRunLoadsTheStateAndLogsReady) {
    AppState saved;
    saved.AppliedSet = {"menudelay"};
    // The save goes to the simulated file system, which is where StartSession then reads the
    // applied set from.
    ASSERT_TRUE(SaveState(saved).Ok());
    StartSession(state, shell, Parsed({}));
    EXPECT_TRUE(IsApplied(state, "menudelay"));
    EXPECT_EQ(shell.CurrentPage, 0);
    ASSERT_EQ(state.LogEntries.size(), 1u);
    EXPECT_EQ(state.LogEntries[0].message, "optimizer ready");
    EXPECT_EQ(state.LogEntries[0].kind, LogKind::Info);
    // An interactive run also writes the log file, not only the in-memory entries.
    EXPECT_TRUE(sim::FileContent(LogPath()).has_value());
}

TEST_F(StartupTest, TheMachineSnapshotIsTakenWithItsFirstLoadSample) {
    StartSession(state, shell, Parsed({}));
    const MachineInfo& info = GetMachineInfo();
    EXPECT_EQ(info.HostName, u"SIMHOST");
    EXPECT_EQ(info.OsName, u"Windows 11  build 22631");
    EXPECT_EQ(info.CpuName, u"CPU");
    // These are the simulated machine's defaults; 16ull << 30 is 16 GiB, or 17179869184 bytes.
    EXPECT_EQ(info.MemTotal, 16ull << 30);
}

TEST_F(StartupTest, AScreenshotRunLogsNothing) {
    StartSession(state, shell, Parsed({u"--shot=C:\\shot.bmp", u"--page=1"}));
    EXPECT_EQ(shell.CurrentPage, 1);
    EXPECT_TRUE(state.LogEntries.empty());
    // A screenshot run leaves no log file behind, so the picture it saves does not depend on
    // earlier runs.
    EXPECT_FALSE(sim::FileContent(LogPath()).has_value());
}

TEST_F(StartupTest, AnUnreadableStateFileIsReportedAfterReadyAndKeptWhole) {
    AppState saved;
    saved.AppliedSet = {"menudelay"};
    ASSERT_TRUE(SaveState(saved).Ok());
    // The file's bytes are kept before the fault is planted, so the last check can show they were
    // never rewritten.
    const auto before = sim::FileContent(StatePath());
    sim::TheMachine().fileFaults.createErrors[StatePath()] = platform::kErrorSharingViolation;
    StartSession(state, shell, Parsed({}));
    ASSERT_EQ(state.LogEntries.size(), 2u);
    EXPECT_EQ(state.LogEntries[0].message, "optimizer ready");
    EXPECT_EQ(state.LogEntries[1].message,
              "state file unreadable: no tweak can be changed until it can be read");
    EXPECT_EQ(state.LogEntries[1].kind, LogKind::Error);
    EXPECT_TRUE(state.AppliedSet.empty());
    // With the fault cleared the file could be read again, yet SaveState still refuses, because
    // the failure at start-up is remembered for the whole session.
    sim::TheMachine().fileFaults.createErrors.clear();
    state.AppliedSet = {"fso"};
    EXPECT_EQ(SaveState(state).Reason(), Refusal::Own("state file unreadable at start-up"));
    EXPECT_EQ(sim::FileContent(StatePath()), before);
}

TEST_F(StartupTest, AScreenshotRunDoesNotReportAnUnreadableStateFile) {
    ASSERT_TRUE(SaveState(AppState{}).Ok());
    sim::TheMachine().fileFaults.createErrors[StatePath()] = platform::kErrorAccessDenied;
    StartSession(state, shell, Parsed({u"--shot=C:\\shot.bmp"}));
    EXPECT_TRUE(state.LogEntries.empty());
}

TEST_F(StartupTest, AnOutOfRangePageLeavesTheStartPage) {
    // Page 7 is rejected, so the start page stays at 0.
    StartSession(state, shell, Parsed({u"--page=7"}));
    EXPECT_EQ(shell.CurrentPage, 0);
}

// The options are parsed once, before the lock is taken; the session does not read the
// process's command line again.
TEST_F(StartupTest, TheSessionAppliesTheOptionsItIsGiven) {
    auto& arguments = sim::TheMachine().arguments;
    // The simulated process asks for a screenshot and page 4. The session still shows page 2 and
    // logs as an interactive run, so only the parsed options count.
    arguments.insert(arguments.end(), {u"--shot=C:\\shot.bmp", u"--page=4"});
    StartSession(state, shell, Parsed({u"--page=2"}));
    EXPECT_EQ(shell.CurrentPage, 2);
    ASSERT_EQ(state.LogEntries.size(), 1u);
    EXPECT_EQ(state.LogEntries[0].message, "optimizer ready");
}

TEST_F(StartupTest, InteractiveRunsTakeTheInstanceLockScreenshotRunsDoNot) {
    EXPECT_TRUE(TakesInstanceLock(Parsed({})));
    EXPECT_TRUE(TakesInstanceLock(Parsed({u"--page=3"})));
    // An empty screenshot path is an interactive run.
    EXPECT_TRUE(TakesInstanceLock(Parsed({u"--shot="})));
    // When --shot is given twice, the later value wins: an empty path after a real one makes the
    // run interactive again.
    EXPECT_TRUE(TakesInstanceLock(Parsed({u"--shot=C:\\shot.bmp", u"--shot="})));
    EXPECT_FALSE(TakesInstanceLock(Parsed({u"--shot=C:\\shot.bmp"})));
    // The position of --page does not matter; a screenshot path alone decides that no lock is
    // taken.
    EXPECT_FALSE(TakesInstanceLock(Parsed({u"--page=3", u"--shot=C:\\shot.bmp"})));
}

TEST(InstanceLockName, IsPerUserInTheGlobalNamespace) {
    EXPECT_EQ(InstanceLockName(u"S-1-5-21-1004336348-1177238915-682003330-1001"),
              u"Global\\QuillfarrowOptimizer-S-1-5-21-1004336348-1177238915-682003330-1001");
    // Two SIDs that differ only in their last part give different names, so each user gets a
    // separate lock.
    EXPECT_NE(InstanceLockName(u"S-1-5-21-1-2-3-1001"), InstanceLockName(u"S-1-5-21-1-2-3-1002"));
}

TEST(AppliedQueries, AreExactAndCount) {
    AppState state;
    state.AppliedSet = {"dns", "timerres"};
    EXPECT_TRUE(IsApplied(state, "dns"));
    // The match is exact: a different case or a trailing space does not count as applied.
    EXPECT_FALSE(IsApplied(state, "DNS"));
    EXPECT_FALSE(IsApplied(state, "dns "));
    EXPECT_EQ(AppliedCount(state), 2u);
    EXPECT_EQ(AppliedCount(AppState{}), 0u);
}

}  // namespace
