/*
 * Captures, disables and restores a fixed list of scheduled tasks. Each task gets one BackupStore
 * entry, keyed id + ".task:" + the task's path, holding "1" or "0". CaptureTelemetryTasks must run
 * before DisableTelemetryTasks, which acts only on tasks captured as enabled.
 * RestoreTelemetryTasks puts each remembered state back through PutTask, which reads the task
 * first and writes only when its state differs. A task the scheduler reports missing is skipped in
 * every path.
 */
#include "actions/telemetry_tasks.h"

#include <algorithm>
#include <vector>

#include "platform/tasks.h"
#include "state/text.h"

namespace {

constexpr std::string_view kCallName = "Task Scheduler";

std::string MemoryPrefix(std::string_view id) {
    return std::string(id) + ".task:";
}

struct TaskMemory {
    std::u16string path;
    bool enabled = false;
};

std::vector<TaskMemory> Memories(const AppState& state, std::string_view id) {
    std::vector<TaskMemory> memories;
    const std::string prefix = MemoryPrefix(id);
    // Entries sharing the prefix lie next to each other in the ordered store, so the walk starts
    // at lower_bound and stops at the first key without it. For id "x", "x.task:\A" is collected
    // and "x.was" ends the loop.
    for (auto at = state.BackupStore.lower_bound(prefix);
         at != state.BackupStore.end() && at->first.compare(0, prefix.size(), prefix) == 0; ++at) {
        memories.push_back(
            {ToUtf16(std::string_view(at->first).substr(prefix.size())), at->second == "1"});
    }
    return memories;
}

bool IsKnownTask(std::u16string_view path) {
    return std::any_of(TelemetryTaskList.begin(), TelemetryTaskList.end(),
                       [&](const char16_t* task) { return path == task; });
}

// Sets the task as wanted unless it already is, or is gone.
Result PutTask(const std::u16string& path, bool enabled) {
    bool now = false;
    const platform::Status read = platform::ScheduledTaskEnabled(path, now);
    if (platform::IsTaskMissing(read))
        return {};
    if (!read.Ok())
        return Refusal::Call(kCallName, read.Code());
    // Already as wanted: no write is made, so a task that is unchanged needs no rights.
    if (now == enabled)
        return {};
    const platform::Status set = platform::ScheduledTaskSetEnabled(path, enabled);
    // A task that disappears between the read and the write is also nothing to do.
    if (set.Ok() || platform::IsTaskMissing(set))
        return {};
    return Refusal::Call(kCallName, set.Code());
}

}  // namespace

const std::array<const char16_t*, 9> TelemetryTaskList = {
    u"\\Microsoft\\Windows\\Application Experience\\ProgramDataUpdater",
    u"\\Microsoft\\Windows\\Application Experience\\Microsoft Compatibility Appraiser",
    u"\\Microsoft\\Windows\\Application Experience\\StartupAppTask",
    u"\\Microsoft\\Windows\\Autochk\\Proxy",
    u"\\Microsoft\\Windows\\Customer Experience Improvement Program\\Consolidator",
    u"\\Microsoft\\Windows\\Customer Experience Improvement Program\\UsbCeip",
    u"\\Microsoft\\Windows\\Feedback\\Siuf\\DmClient",
    u"\\Microsoft\\Windows\\Feedback\\Siuf\\DmClientOnScenarioDownload",
    u"\\Microsoft\\Windows\\Windows Error Reporting\\QueueReporting",
};

std::string TaskMemoryKey(std::string_view id, std::u16string_view path) {
    return MemoryPrefix(id) + ToUtf8(path);
}

Result CaptureTelemetryTasks(AppState& state, std::string_view id) {
    // Collected first and stored only after every task was read, so a refusal midway leaves the
    // earlier memories untouched.
    std::vector<std::pair<std::string, std::string>> captured;
    for (const char16_t* task : TelemetryTaskList) {
        bool enabled = false;
        const platform::Status read = platform::ScheduledTaskEnabled(task, enabled);
        if (platform::IsTaskMissing(read))
            continue;
        if (!read.Ok())
            return Refusal::Call(kCallName, read.Code());
        captured.emplace_back(TaskMemoryKey(id, task), enabled ? "1" : "0");
    }
    // The old entries are erased before the new ones are stored, so a task missing now loses its
    // earlier entry rather than keeping a stale state.
    for (const TaskMemory& stale : Memories(state, id))
        state.BackupStore.erase(TaskMemoryKey(id, stale.path));
    for (auto& [key, value] : captured)
        state.BackupStore[key] = value;
    return {};
}

Result DisableTelemetryTasks(const AppState& state, std::string_view id) {
    for (const TaskMemory& memory : Memories(state, id)) {
        if (!memory.enabled)
            continue;
        // The memory is not checked against the task's current state; a task already disabled is
        // set again.
        const platform::Status set = platform::ScheduledTaskSetEnabled(memory.path, false);
        if (!set.Ok() && !platform::IsTaskMissing(set))
            return Refusal::Call(kCallName, set.Code());
    }
    return {};
}

Result RestoreTelemetryTasks(const AppState& state, std::string_view id) {
    const std::vector<TaskMemory> memories = Memories(state, id);
    Result result;
    // With no entries for the id, every listed task is enabled; PutTask skips the ones that are
    // missing or already enabled.
    if (memories.empty()) {
        for (const char16_t* task : TelemetryTaskList)
            result.KeepFirst(PutTask(task, true));
        return result;
    }
    for (const TaskMemory& memory : memories)
        result.KeepFirst(PutTask(memory.path, memory.enabled));
    return result;
}

bool TaskMemoriesAreKnown(const AppState& state, std::string_view id) {
    const std::string prefix = MemoryPrefix(id);
    for (auto at = state.BackupStore.lower_bound(prefix);
         at != state.BackupStore.end() && at->first.compare(0, prefix.size(), prefix) == 0; ++at) {
        // One key whose path is not in the list, or whose value is not exactly "0" or "1", makes
        // the whole check false. With no entries at all it is true.
        if (!IsKnownTask(ToUtf16(std::string_view(at->first).substr(prefix.size()))) ||
            (at->second != "0" && at->second != "1")) {
            return false;
        }
    }
    return true;
}
