// The telemetry tasks through the simulated Task Scheduler: what is captured, what is
// changed, and what the undo puts back.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "actions/telemetry_tasks.h"
#include "platform/tasks.h"
#include "support/refusal_print.h"
#include "support/sim_fixture.h"

namespace {

// Proxy is seeded disabled on the simulated machine. It is the one task whose captured state is
// "0", and the restore must leave it off.
constexpr const char16_t* kProxy = u"\\Microsoft\\Windows\\Autochk\\Proxy";
// UsbCeip is erased where a test needs a task that this build of Windows lacks. Elsewhere it is
// the task given an injected read or change error.
constexpr const char16_t* kUsbCeip =
    u"\\Microsoft\\Windows\\Customer Experience Improvement Program\\UsbCeip";
// The same code is injected as the Task Scheduler failure and expected inside the Refusal, so the
// refusal must carry the code through unchanged.
constexpr std::uint32_t kAccessDenied = 0x80070005;

class TelemetryTasksTest : public SimTest {
  protected:
    // Snapshots every simulated task's enabled flag by path. Comparing two snapshots checks all
    // tasks at once, and also that no task appeared or vanished.
    static std::map<std::u16string, bool> Enabled() {
        std::map<std::u16string, bool> states;
        for (const auto& [path, task] : sim::TheMachine().scheduledTasks.tasks)
            states[path] = task.enabled;
        return states;
    }
    // Uses at(), which throws for a path the machine lacks, so call it only for tasks the test has
    // not erased.
    static sim::SimTask& Task(const char16_t* path) {
        return sim::TheMachine().scheduledTasks.tasks.at(path);
    }
    // The row loops below reset this by hand between rows, because the fixture builds it only once
    // per test.
    AppState state;
};

TEST_F(TelemetryTasksTest, EachTaskComesBackAsItWasAndAMissingOneIsNothingToDo) {
    // The user disabled Proxy themselves; UsbCeip is gone from this build of Windows.
    sim::TheMachine().scheduledTasks.tasks.erase(kUsbCeip);
    const auto before = Enabled();
    ASSERT_FALSE(before.at(kProxy));

    ASSERT_TRUE(CaptureTelemetryTasks(state, "debloat-tasks").Ok());
    // Eight entries: nine seeded tasks minus the erased UsbCeip, one memory each. A missing task
    // gets no key at all rather than a placeholder value.
    EXPECT_EQ(state.BackupStore.size(), 8u);
    EXPECT_EQ(state.BackupStore.at(TaskMemoryKey("debloat-tasks", kProxy)), "0");
    EXPECT_EQ(state.BackupStore.count(TaskMemoryKey("debloat-tasks", kUsbCeip)), 0u);
    ASSERT_TRUE(DisableTelemetryTasks(state, "debloat-tasks").Ok());
    for (const auto& [path, enabled] : Enabled())
        EXPECT_FALSE(enabled);

    // The restore follows the memories. Proxy's "0" keeps it disabled and the others are enabled
    // again, so the final snapshot equals the first.
    ASSERT_TRUE(RestoreTelemetryTasks(state, "debloat-tasks").Ok());
    EXPECT_EQ(Enabled(), before);
    // Proxy, disabled before, was never touched.
    for (const std::string& call : sim::TheMachine().scheduledTasks.calls)
        EXPECT_NE(call, "set \\Microsoft\\Windows\\Autochk\\Proxy 1");
}

TEST_F(TelemetryTasksTest, ATaskThatCannotBeReadRefusesTheCaptureWithNothingRecorded) {
    const struct {
        const char* name;
        bool wholeService;
    } rows[] = {{"one task", false}, {"the service", true}};
    // Each row starts from a reset machine and an empty state, so one row's injected error cannot
    // reach the next.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        sim::Reset();
        state = AppState{};
        // An earlier capture.
        state.BackupStore.insert_or_assign(TaskMemoryKey("debloat-tasks", kProxy),
                                           std::string(1, '1'));
        // Either the connection to the whole service fails, or only the read of UsbCeip does. Both
        // must produce the same refusal.
        if (row.wholeService)
            sim::TheMachine().scheduledTasks.connectError = kAccessDenied;
        else
            Task(kUsbCeip).readError = kAccessDenied;
        EXPECT_EQ(CaptureTelemetryTasks(state, "debloat-tasks").Reason(),
                  Refusal::Call("Task Scheduler", kAccessDenied));
        // Size 1 means the earlier Proxy memory survived and none of this capture's memories were
        // stored. A refused capture records all or nothing.
        EXPECT_EQ(state.BackupStore.size(), 1u);
    }
}

TEST_F(TelemetryTasksTest, TheDisableStopsAtTheFirstRefusal) {
    ASSERT_TRUE(CaptureTelemetryTasks(state, "debloat-tasks").Ok());
    // The expectations below show that Consolidator is handled before UsbCeip and QueueReporting
    // after it.
    Task(kUsbCeip).changeError = kAccessDenied;
    EXPECT_EQ(DisableTelemetryTasks(state, "debloat-tasks").Reason(),
              Refusal::Call("Task Scheduler", kAccessDenied));
    // Those before it are disabled, those after it untouched.
    EXPECT_FALSE(
        Task(u"\\Microsoft\\Windows\\Customer Experience Improvement Program\\Consolidator")
            .enabled);
    EXPECT_TRUE(Task(u"\\Microsoft\\Windows\\Windows Error Reporting\\QueueReporting").enabled);
    // The undo puts back what was changed, and leaves the refusing one as it is.
    ASSERT_TRUE(RestoreTelemetryTasks(state, "debloat-tasks").Ok());
    // All tasks end enabled except Proxy, which was captured disabled. UsbCeip refused its change
    // and so was never disabled, and the tasks after it were never touched.
    for (const auto& [path, enabled] : Enabled())
        EXPECT_EQ(enabled, path != kProxy) << std::string(path.begin(), path.end());
}

// No memories are in the store, as with a record from an earlier version. The restore then enables
// every task present, and the erased UsbCeip does not make it fail.
TEST_F(TelemetryTasksTest, AnEarlierVersionsRecordWithoutMemoriesEnablesEveryTaskThere) {
    sim::TheMachine().scheduledTasks.tasks.erase(kUsbCeip);
    for (auto& [path, task] : sim::TheMachine().scheduledTasks.tasks)
        task.enabled = false;
    ASSERT_TRUE(RestoreTelemetryTasks(state, "debloat-tasks").Ok());
    for (const auto& [path, enabled] : Enabled())
        EXPECT_TRUE(enabled);
    // Still eight: the restore created nothing for the missing UsbCeip path.
    EXPECT_EQ(Enabled().size(), 8u);
}

// Only keys for the known task paths with the value "0" or "1" pass. An unknown task, a path with
// a dot-dot tail, or any other value fails the check, while "debloat-tasks.cut" is ignored rather
// than rejected.
TEST_F(TelemetryTasksTest, OnlyTheNineTasksWithAStatePassTheCheck) {
    const struct {
        std::string key;
        std::string value;
        bool known;
    } rows[] = {
        {TaskMemoryKey("debloat-tasks", kProxy), "0", true},
        {TaskMemoryKey("debloat-tasks", kProxy), "1", true},
        {TaskMemoryKey("debloat-tasks", kProxy), "yes", false},
        {TaskMemoryKey("debloat-tasks", u"\\Microsoft\\Windows\\Defrag\\ScheduledDefrag"), "1",
         false},
        {TaskMemoryKey("debloat-tasks", u"\\Microsoft\\Windows\\Autochk\\Proxy\\..\\x"), "1",
         false},
        // Another tweak's keys are not the tasks'.
        {"debloat-tasks.cut", "1", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key + " = " + row.value);
        // The store is replaced wholesale, so each row checks exactly one key.
        state.BackupStore = {{row.key, row.value}};
        EXPECT_EQ(TaskMemoriesAreKnown(state, "debloat-tasks"), row.known);
    }
}

}  // namespace
