// The nine telemetry tasks through the Task Scheduler: each task's enabled state captured
// before it is disabled and put back on revert, whatever the display language. A task that
// is not there is nothing to do, at apply and at revert.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "state/app_state.h"
#include "state/refusal.h"

extern const std::array<const char16_t*, 9> TelemetryTaskList;

// The BackupStore key of a task's captured state: id + ".task:" + the task's path; its value
// is "1" (enabled) or "0".
std::string TaskMemoryKey(std::string_view id, std::u16string_view path);
// Replaces the id's task memories with each task's state now; a task not there is not
// recorded. Refused, with nothing recorded, at the first task whose state cannot be read.
[[nodiscard]] Result CaptureTelemetryTasks(AppState& state, std::string_view id);
// Disables every captured task that was enabled; stops at the first refusal. A task gone
// since is nothing to do.
[[nodiscard]] Result DisableTelemetryTasks(const AppState& state, std::string_view id);
// Puts every captured task whose state differs back as it was; with no memory at all (a
// state file of an earlier version) enables every task there is. Every task is tried; the
// first refusal is kept.
[[nodiscard]] Result RestoreTelemetryTasks(const AppState& state, std::string_view id);
// Whether every task memory of the id names one of the nine tasks, with "0" or "1".
[[nodiscard]] bool TaskMemoriesAreKnown(const AppState& state, std::string_view id);
