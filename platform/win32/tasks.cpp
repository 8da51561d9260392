// Scheduled tasks through the Task Scheduler 2.0 interfaces.
#include "platform/tasks.h"

#include <windows.h>

#include <taskschd.h>

#include "platform/restore_point.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide.h"

namespace platform {
namespace {

Status HresultStatus(HRESULT result) {
    return SUCCEEDED(result) ? Status() : Status(static_cast<std::uint32_t>(result));
}

// A thread already in a single-threaded apartment (the interface thread) keeps it: the
// scheduler's objects work from either kind.
[[nodiscard]] bool UsableApartment(const ComApartment& apartment) {
    const Status entered = apartment.Entered();
    return entered.Ok() || entered.Code() == static_cast<std::uint32_t>(RPC_E_CHANGED_MODE);
}

// The task at `path`, reached through the local service and the root folder.
Status OpenTask(const std::u16string& path, win32::UniqueCom<IRegisteredTask>& task) {
    win32::UniqueCom<ITaskService> service;
    HRESULT result = CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_ITaskService, reinterpret_cast<void**>(service.put()));
    if (FAILED(result))
        return HresultStatus(result);
    // Empty server, user, domain and password: this machine, as the calling user.
    VARIANT empty;
    VariantInit(&empty);
    result = service->Connect(empty, empty, empty, empty);
    if (FAILED(result))
        return HresultStatus(result);
    win32::UniqueCom<ITaskFolder> root;
    const win32::UniqueBstr rootPath(SysAllocString(L"\\"));
    result = service->GetFolder(rootPath.get(), root.put());
    if (FAILED(result))
        return HresultStatus(result);
    const win32::UniqueBstr taskPath(SysAllocString(win32::Wide(path)));
    return HresultStatus(root->GetTask(taskPath.get(), task.put()));
}

}  // namespace

Status ScheduledTaskEnabled(const std::u16string& path, bool& enabled) {
    const ComApartment apartment;
    if (!UsableApartment(apartment))
        return apartment.Entered();
    win32::UniqueCom<IRegisteredTask> task;
    if (const Status opened = OpenTask(path, task); !opened.Ok())
        return opened;
    VARIANT_BOOL value = VARIANT_FALSE;
    if (const Status read = HresultStatus(task->get_Enabled(&value)); !read.Ok())
        return read;
    enabled = value != VARIANT_FALSE;
    return Status();
}

Status ScheduledTaskSetEnabled(const std::u16string& path, bool enabled) {
    const ComApartment apartment;
    if (!UsableApartment(apartment))
        return apartment.Entered();
    win32::UniqueCom<IRegisteredTask> task;
    if (const Status opened = OpenTask(path, task); !opened.Ok())
        return opened;
    return HresultStatus(task->put_Enabled(enabled ? VARIANT_TRUE : VARIANT_FALSE));
}

}  // namespace platform
