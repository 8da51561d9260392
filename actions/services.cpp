/*
 * Reads, changes, stops and starts services through the service control manager. Each public
 * function opens the manager with connect access, then opens the named service with the rights its
 * step needs. QueryService records the start type, or the service's absence, in a ServiceCapture.
 * RestoreServiceStartType compares that capture with a fresh query and calls SetServiceStartType
 * only when the start type differs. A service that does not exist is nothing to do for the query,
 * the stop and the restore.
 */
#include "actions/services.h"

#include "platform/services.h"

namespace {

// Only this code counts as absent; any other failure to open the service is a refusal.
bool IsAbsent(const platform::Status& status) {
    return status.Code() == platform::kErrorServiceDoesNotExist;
}

Result OpenManager(platform::ServiceHandle& manager) {
    const platform::Status opened =
        platform::ServiceOpenManager(platform::kScManagerConnect, manager);
    return opened.Ok() ? Result() : Refusal::Call("OpenSCManagerW", opened.Code());
}

Result OpenOneService(const platform::ServiceHandle& manager, const std::u16string& name,
                      std::uint32_t access, platform::ServiceHandle& service) {
    const platform::Status opened = platform::ServiceOpen(manager, name, access, service);
    return opened.Ok() ? Result() : Refusal::Call("OpenServiceW", opened.Code());
}

}  // namespace

Result QueryService(const std::u16string& name, ServiceCapture& capture) {
    // Reset first, so every return leaves a capture that names the service.
    capture = ServiceCapture{name, false, 0};
    platform::ServiceHandle manager;
    if (Result opened = OpenManager(manager); !opened.Ok())
        return opened;
    platform::ServiceHandle service;
    const platform::Status opened =
        platform::ServiceOpen(manager, name, platform::kServiceQueryConfig, service);
    // Absent is ok with existed false; the capture then tells the restore there is nothing to put
    // back.
    if (IsAbsent(opened))
        return {};
    if (!opened.Ok())
        return Refusal::Call("OpenServiceW", opened.Code());
    std::uint32_t startType = 0;
    if (const platform::Status read = platform::ServiceQueryStartType(service, startType);
        !read.Ok()) {
        return Refusal::Call("QueryServiceConfigW", read.Code());
    }
    capture.existed = true;
    capture.startType = startType;
    return {};
}

Result SetServiceStartType(const std::u16string& name, std::uint32_t startType) {
    platform::ServiceHandle manager;
    platform::ServiceHandle service;
    if (Result opened = OpenManager(manager); !opened.Ok())
        return opened;
    if (Result opened = OpenOneService(
            manager, name, platform::kServiceChangeConfig | platform::kServiceStart, service);
        !opened.Ok()) {
        return opened;
    }
    if (const platform::Status changed = platform::ServiceChangeStartType(service, startType);
        !changed.Ok()) {
        return Refusal::Call("ChangeServiceConfigW", changed.Code());
    }
    return {};
}

Result StopService(const std::u16string& name) {
    platform::ServiceHandle manager;
    platform::ServiceHandle service;
    if (Result opened = OpenManager(manager); !opened.Ok())
        return opened;
    const platform::Status opened = platform::ServiceOpen(
        manager, name, platform::kServiceStop | platform::kServiceQueryStatus, service);
    if (IsAbsent(opened))
        return {};
    if (!opened.Ok())
        return Refusal::Call("OpenServiceW", opened.Code());
    // No wait for the stopped state; a refused stop is not noticed.
    static_cast<void>(platform::ServiceSendStop(service));
    return {};
}

void RequestServiceStart(const std::u16string& name) {
    platform::ServiceHandle manager;
    platform::ServiceHandle service;
    if (OpenManager(manager).Ok() &&
        OpenOneService(manager, name, platform::kServiceStart, service).Ok()) {
        // A failure at any step is ignored, and the caller learns nothing of it.
        static_cast<void>(platform::ServiceStartNow(service));
    }
}

Result RestoreServiceStartType(const ServiceCapture& capture) {
    if (!capture.existed)
        return {};
    // Removed since the capture, or already back as it was: nothing is left to restore,
    // which also lets a change that changed nothing be undone without rights.
    ServiceCapture current;
    // If the fresh query is itself refused, the comparison is skipped and the change is tried
    // anyway. The caller then gets SetServiceStartType's refusal, or ok.
    if (QueryService(capture.serviceName, current).Ok() &&
        (!current.existed || current.startType == capture.startType)) {
        return {};
    }
    return SetServiceStartType(capture.serviceName, capture.startType);
}
