// The simulated machine's facts and load, answered from sim::Machine::systemInfo with the
// codes Windows gives.
#include "platform/system_info.h"

#include <algorithm>

#include "platform/sim/sim.h"

namespace platform {
namespace {

// Every function below reads the same simulated machine through this reference, so whatever a test
// stores in sim::TheMachine().systemInfo is what the next call reports.
sim::SystemInfo& Info() {
    return sim::TheMachine().systemInfo;
}

}  // namespace

// A non-zero timesError is returned as the status and leaves `times` as it was; otherwise the
// stored figures are copied out whole.
Status SystemTimes(ProcessorTimes& times) {
    if (Info().timesError != 0)
        return Status(Info().timesError);
    times = Info().times;
    return Status();
}

Status PhysicalMemory(MemoryStatus& status) {
    if (Info().memoryError != 0)
        return Status(Info().memoryError);
    status = Info().memory;
    return Status();
}

// A root that is not a key of the drives map gives ERROR_PATH_NOT_FOUND and leaves `space`
// unchanged.
Status DiskFreeSpace(const std::u16string& root, DiskSpace& space) {
    const auto found = Info().drives.find(root);
    if (found == Info().drives.end())
        return Status(kErrorPathNotFound);
    space = found->second;
    return Status();
}

Status LogicalProcessorInformation(std::uint8_t* buffer, std::uint32_t& length) {
    const sim::Bytes& entries = Info().processorInformation;
    const std::uint32_t needed = static_cast<std::uint32_t>(entries.size());
    // The size check comes before the injected error, so a null or short buffer always learns the
    // needed length first: with 96 stored bytes and `length` 64, `length` becomes 96 and the call
    // fails with ERROR_INSUFFICIENT_BUFFER; only a large enough buffer ever sees
    // processorInformationError.
    if (buffer == nullptr || length < needed) {
        length = needed;
        return Status(kErrorInsufficientBuffer);
    }
    if (Info().processorInformationError != 0)
        return Status(Info().processorInformationError);
    std::copy(entries.begin(), entries.end(), buffer);
    length = needed;
    return Status();
}

std::uint32_t ProcessorCount() {
    return Info().processors;
}

Status ComputerName(std::uint32_t capacity, std::u16string& name) {
    name.clear();
    // The name must fit together with its terminating NUL: a 15-unit name needs capacity 16, and
    // capacity 15 gives ERROR_BUFFER_OVERFLOW with `name` left empty.
    if (Info().computerName.size() + 1 > capacity)
        return Status(kErrorBufferOverflow);
    name = Info().computerName;
    return Status();
}

Status OsBuildNumber(std::uint32_t& build) {
    // Resetting the output first means a failing call reports zero, as a failed build-number query
    // does.
    build = 0;
    if (Info().versionError != 0)
        return Status(Info().versionError);
    build = Info().build;
    return Status();
}

Status ProcessElevation(bool& elevated) {
    elevated = false;
    if (Info().elevationError != 0)
        return Status(Info().elevationError);
    elevated = Info().elevated;
    return Status();
}

Status DomainMembership(bool& joined) {
    joined = false;
    if (Info().domainError != 0)
        return Status(Info().domainError);
    joined = Info().joinedToDomain;
    return Status();
}

}  // namespace platform
