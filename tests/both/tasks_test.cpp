// The scheduled-task calls, run against the platform this executable links, on the nine
// telemetry tasks that both the simulated machine and the tests' Wine prefix have
// (cmake/wine-prefix.sh), so that the simulation is held to what the Task Scheduler does.
#include <gtest/gtest.h>

#include <string>

#include "platform/tasks.h"
#include "support/test_platform.h"

namespace {

// Seeded disabled, as the first test below reads.
constexpr const char16_t* kProxy = u"\\Microsoft\\Windows\\Autochk\\Proxy";
// Seeded enabled, so the two constants together cover both starting states.
constexpr const char16_t* kUpdater =
    u"\\Microsoft\\Windows\\Application Experience\\ProgramDataUpdater";

// Used only to label failure messages. Each UTF-16 unit is cut to a char, which keeps the ASCII
// paths here readable.
std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

class TasksTest : public ::testing::Test {
  protected:
    // The folder's value is discarded; the call is made for the reset its trailing comment names,
    // so each test starts from the seeded task states.
    void SetUp() override { static_cast<void>(ScratchFolder()); }  // a fresh simulated machine
};

TEST_F(TasksTest, SeededTasksReadTheirOwnStateWhateverTheCase) {
    struct Case {
        const char16_t* path;
        bool enabled;
    };
    // The third row differs from the second only in letter case, so the lookup must match paths
    // without regard to case.
    for (const Case& row : {
             Case{kUpdater, true},
             Case{kProxy, false},
             Case{u"\\MICROSOFT\\windows\\AutoChk\\PROXY", false},
             Case{u"\\Microsoft\\Windows\\Windows Error Reporting\\QueueReporting", true},
         }) {
        const std::string name = Narrow(row.path);
        // Starts as the opposite of the expected value, so a read that reports Ok without writing
        // the flag fails the next check.
        bool enabled = !row.enabled;
        EXPECT_TRUE(platform::ScheduledTaskEnabled(row.path, enabled).Ok()) << name;
        EXPECT_EQ(enabled, row.enabled) << name;
    }
}

TEST_F(TasksTest, AMissingTaskOrFolderIsMissingForTheReadAndTheChange) {
    struct Case {
        const char16_t* path;
        std::uint32_t code;
    };
    // A missing last component gives kTaskNotFound, even directly under the root. A missing folder
    // in the middle gives kTaskFolderNotFound. IsTaskMissing must accept both codes, for the read
    // and for the change.
    for (const Case& row : {
             Case{u"\\Microsoft\\Windows\\Autochk\\QfNoSuchTask", platform::kTaskNotFound},
             Case{u"\\QfNoSuchTask", platform::kTaskNotFound},
             Case{u"\\Microsoft\\QfNoSuchFolder\\Proxy", platform::kTaskFolderNotFound},
         }) {
        const std::string name = Narrow(row.path);
        // Starts true and the read targets nothing, so the later check confirms that a failed read
        // leaves the out-parameter as it was.
        bool enabled = true;
        const platform::Status read = platform::ScheduledTaskEnabled(row.path, enabled);
        EXPECT_EQ(read.Code(), row.code) << name;
        EXPECT_TRUE(platform::IsTaskMissing(read)) << name;
        EXPECT_TRUE(enabled) << name << ": a failed read reported a state";
        const platform::Status changed = platform::ScheduledTaskSetEnabled(row.path, false);
        EXPECT_EQ(changed.Code(), row.code) << name;
        EXPECT_TRUE(platform::IsTaskMissing(changed)) << name;
    }
}

TEST_F(TasksTest, ASeededTaskTakesTheStateItHasAgain) {
    // Writing back the state just read must succeed for both an enabled and a disabled task. This
    // test also runs under Wine, unlike the next one.
    for (const char16_t* path : {kUpdater, kProxy}) {
        bool enabled = false;
        ASSERT_TRUE(platform::ScheduledTaskEnabled(path, enabled).Ok());
        EXPECT_TRUE(platform::ScheduledTaskSetEnabled(path, enabled).Ok());
    }
}

TEST_F(TasksTest, AChangedStateReadsBackUntilItIsChangedAgain) {
    if (RunningUnderWine())
        GTEST_SKIP() << "Wine's IRegisteredTask::put_Enabled is a stub: it answers S_OK and "
                        "keeps nothing";
    // Each task is flipped, read back, set to its seeded state and read again, so both tasks end
    // as seeded for the tests that follow.
    for (const char16_t* path : {kUpdater, kProxy}) {
        bool seeded = false;
        ASSERT_TRUE(platform::ScheduledTaskEnabled(path, seeded).Ok());
        ASSERT_TRUE(platform::ScheduledTaskSetEnabled(path, !seeded).Ok());
        bool enabled = seeded;
        EXPECT_TRUE(platform::ScheduledTaskEnabled(path, enabled).Ok());
        EXPECT_EQ(enabled, !seeded);
        ASSERT_TRUE(platform::ScheduledTaskSetEnabled(path, seeded).Ok());
        EXPECT_TRUE(platform::ScheduledTaskEnabled(path, enabled).Ok());
        EXPECT_EQ(enabled, seeded);
    }
}

}  // namespace
