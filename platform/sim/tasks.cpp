// The simulated Task Scheduler: tasks by path with their enabled flag, a missing task told
// apart from a missing folder, and refusals by task or for the whole service.
#include "platform/tasks.h"

#include "platform/sim/sim.h"

namespace platform {
namespace {

sim::ScheduledTasks& Scheduler() {
    return sim::TheMachine().scheduledTasks;
}

std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// A folder is there while any task is in it or below it.
bool FolderExists(const std::u16string& folder) {
    if (folder.empty())
        return true;
    const std::u16string prefix = folder + u"\\";
    const auto next = Scheduler().tasks.lower_bound(prefix);
    return next != Scheduler().tasks.end() &&
           sim::SameNoCase(std::u16string_view(next->first).substr(0, prefix.size()), prefix);
}

sim::SimTask* Lookup(const std::u16string& path, Status& status) {
    status = Status(Scheduler().connectError);
    if (!status.Ok())
        return nullptr;
    const auto found = Scheduler().tasks.find(path);
    if (found != Scheduler().tasks.end())
        return &found->second;
    const std::size_t slash = path.rfind(u'\\');
    const bool inFolder = slash == std::u16string::npos || FolderExists(path.substr(0, slash));
    status = Status(inFolder ? kTaskNotFound : kTaskFolderNotFound);
    return nullptr;
}

}  // namespace

Status ScheduledTaskEnabled(const std::u16string& path, bool& enabled) {
    Scheduler().calls.push_back("enabled? " + Narrow(path));
    Status status;
    const sim::SimTask* task = Lookup(path, status);
    if (task == nullptr)
        return status;
    if (task->readError != 0)
        return Status(task->readError);
    enabled = task->enabled;
    return Status();
}

Status ScheduledTaskSetEnabled(const std::u16string& path, bool enabled) {
    Scheduler().calls.push_back("set " + Narrow(path) + (enabled ? " 1" : " 0"));
    Status status;
    sim::SimTask* task = Lookup(path, status);
    if (task == nullptr)
        return status;
    if (task->changeError != 0)
        return Status(task->changeError);
    if (sim::StoppedBeforeChange())
        return Status(sim::kErrorProcessAborted);
    task->enabled = enabled;
    return Status();
}

}  // namespace platform
