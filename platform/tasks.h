// Scheduled tasks, shaped like the Task Scheduler's ITaskService::Connect, ITaskFolder::GetTask
// and IRegisteredTask's get_Enabled and put_Enabled. Each call enters the COM apartment it
// needs for its own duration.
#pragma once

#include <cstdint>
#include <string>

#include "platform/status.h"

namespace platform {

// The HRESULTs of a path whose task or folder is not there (ERROR_FILE_NOT_FOUND and
// ERROR_PATH_NOT_FOUND as HRESULTs).
inline constexpr std::uint32_t kTaskNotFound = 0x80070002;
inline constexpr std::uint32_t kTaskFolderNotFound = 0x80070003;

// The task is not there, as opposed to there but refused or unreadable.
[[nodiscard]] inline bool IsTaskMissing(const Status& status) {
    return status.Code() == kTaskNotFound || status.Code() == kTaskFolderNotFound;
}

// The status is the HRESULT of the first call that failed. `path` is the task's full path
// from the root folder ("\\Microsoft\\Windows\\...").
[[nodiscard]] Status ScheduledTaskEnabled(const std::u16string& path, bool& enabled);
[[nodiscard]] Status ScheduledTaskSetEnabled(const std::u16string& path, bool enabled);

}  // namespace platform
