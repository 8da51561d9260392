// The simulated service control manager: installed services with start types, absent
// services answering 1060, and services that refuse some access rights.
#include "platform/services.h"

#include <cstdio>

#include "platform/sim/sim.h"

namespace platform {
namespace {

// Simulates the service control manager over one handle map: entries with an empty name are
// manager handles, the rest are service handles. A caller opens the manager, then a service
// through it, which checks that the service exists and applies its refused rights. Each later call
// goes through Granted, which needs a service handle opened with every right the call requires.
// Opens, start type changes, stops and starts are logged as text to the manager's calls, and a
// start type change checks the stop counter before it is logged.
sim::ServiceManager& Scm() {
    return sim::TheMachine().serviceManager;
}

void Record(const std::string& call) {
    Scm().calls.push_back(call);
}

std::string Narrow(const std::u16string& text) {
    // Each UTF-16 unit is cast to a char, which keeps ASCII service names unchanged.
    return std::string(text.begin(), text.end());
}

const sim::ServiceManager::OpenHandle* Lookup(const ServiceHandle& handle) {
    const auto found = Scm().open.find(handle.get());
    return found == Scm().open.end() ? nullptr : &found->second;
}

// The service behind a handle that was opened with all of `access`.
sim::Service* Granted(const ServiceHandle& handle, std::uint32_t access, Status& status) {
    const sim::ServiceManager::OpenHandle* open = Lookup(handle);
    // A manager handle has no service behind it, so it is refused like an unknown handle.
    if (open == nullptr || open->name.empty()) {
        status = Status(kErrorInvalidHandle);
        return nullptr;
    }
    // Every bit of access must have been asked for at open time; one missing bit refuses the call.
    if ((open->access & access) != access) {
        status = Status(kErrorAccessDenied);
        return nullptr;
    }
    status = Status();
    return &Scm().services.at(open->name);
}

}  // namespace

Status ServiceOpenManager(std::uint32_t access, ServiceHandle& manager) {
    manager.reset();
    if (Scm().managerFails)
        return Status(kErrorAccessDenied);
    const std::intptr_t handle = Scm().nextHandle++;
    Scm().open[handle] = {u"", access};
    manager = ServiceHandle(handle);
    return Status();
}

Status ServiceOpen(const ServiceHandle& manager, const std::u16string& name, std::uint32_t access,
                   ServiceHandle& service) {
    service.reset();
    const sim::ServiceManager::OpenHandle* open = Lookup(manager);
    // Services can only be opened through a manager handle.
    if (open == nullptr || !open->name.empty())
        return Status(kErrorInvalidHandle);
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", access);
    // Logged before the lookup, so opens of absent or refusing services also appear in calls;
    // access 1 logs as "0x1".
    Record("open " + Narrow(name) + " " + text);
    const auto found = Scm().services.find(name);
    if (found == Scm().services.end())
        return Status(kErrorServiceDoesNotExist);
    // Refused when any bit asked for is among those the service refuses.
    if (found->second.refusedAccess & access)
        return Status(kErrorAccessDenied);
    const std::intptr_t handle = Scm().nextHandle++;
    Scm().open[handle] = {found->first, access};
    service = ServiceHandle(handle);
    return Status();
}

Status ServiceQueryStartType(const ServiceHandle& handle, std::uint32_t& startType) {
    Status status;
    sim::Service* service = Granted(handle, kServiceQueryConfig, status);
    if (service == nullptr)
        return status;
    if (service->configUnreadable)
        return Status(kErrorAccessDenied);
    startType = service->startType;
    return Status();
}

Status ServiceChangeStartType(const ServiceHandle& handle, std::uint32_t startType) {
    Status status;
    sim::Service* service = Granted(handle, kServiceChangeConfig, status);
    if (service == nullptr)
        return status;
    // An aborted change is neither logged nor applied.
    if (sim::StoppedBeforeChange())
        return Status(sim::kErrorProcessAborted);
    Record("set " + Narrow(Lookup(handle)->name) + " " + std::to_string(startType));
    service->startType = startType;
    return Status();
}

Status ServiceSendStop(const ServiceHandle& handle) {
    Status status;
    sim::Service* service = Granted(handle, kServiceStop, status);
    if (service == nullptr)
        return status;
    Record("stop " + Narrow(Lookup(handle)->name));
    // The stop is logged even when the service was not running.
    if (!service->running)
        return Status(1062);  // ERROR_SERVICE_NOT_ACTIVE
    service->running = false;
    return Status();
}

Status ServiceStartNow(const ServiceHandle& handle) {
    Status status;
    sim::Service* service = Granted(handle, kServiceStart, status);
    if (service == nullptr)
        return status;
    Record("start " + Narrow(Lookup(handle)->name));
    // A disabled service refuses to start, yet the start attempt is still logged.
    if (service->startType == kServiceDisabled)
        return Status(1058);  // ERROR_SERVICE_DISABLED
    service->running = true;
    return Status();
}

void ServiceCloseHandle(std::intptr_t handle) {
    // Unknown handles are ignored.
    Scm().open.erase(handle);
}

}  // namespace platform
