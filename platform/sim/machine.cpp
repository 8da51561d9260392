#include "platform/sim/sim.h"

#include <chrono>

namespace sim {

Machine& TheMachine() {
    static Machine instance;
    return instance;
}

TimerResolution& TheTimerResolution() {
    static TimerResolution instance;
    return instance;
}

RestorePoints& TheRestorePoints() {
    static RestorePoints instance;
    return instance;
}

ProcessGate& TheProcessGate() {
    static ProcessGate instance;
    return instance;
}

void HoldProcess(const std::u16string& commandLine) {
    ProcessGate& gate = TheProcessGate();
    const std::lock_guard lock(gate.mutex);
    gate.held = commandLine;
    gate.reached = false;
    gate.released = false;
}

bool WaitUntilHeld(std::uint32_t timeoutMs) {
    ProcessGate& gate = TheProcessGate();
    std::unique_lock lock(gate.mutex);
    return gate.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&gate] { return gate.reached; });
}

void ReleaseProcess() {
    ProcessGate& gate = TheProcessGate();
    const std::lock_guard lock(gate.mutex);
    gate.released = true;
    gate.changed.notify_all();
}

void Reset() {
    {
        ProcessGate& gate = TheProcessGate();
        const std::lock_guard lock(gate.mutex);
        gate.held.clear();
        gate.reached = false;
        gate.released = true;
        gate.changed.notify_all();
    }
    {
        RestorePoints& points = TheRestorePoints();
        std::lock_guard lock(points.mutex);
        points.highest = 0;
        points.recentPointExists = false;
        points.refusal = 0;
        points.queryError = 0;
        points.apartments = 0;
        points.apartmentsAtRequest = 0;
        points.descriptions.clear();
    }
    Machine& m = TheMachine();
    m = Machine{};
    TheTimerResolution().available = true;
    TheTimerResolution().requests = 0;
    TheTimerResolution().withdrawals = 0;
    TheTimerResolution().lastDesired = 0;
    m.localAppData = u"C:\\Users\\sim\\AppData\\Local";
    for (const char16_t* folder : {u"C:\\Users", u"C:\\Users\\sim", u"C:\\Users\\sim\\AppData",
                                   u"C:\\Users\\sim\\AppData\\Local"}) {
        m.fileSystem.directories.insert(folder);
    }
    m.registry.keys[u"HKEY_CURRENT_USER"];
    m.registry.keys[u"HKEY_LOCAL_MACHINE"];
    m.tickMs = 1000;
    // A four-core, eight-thread machine on Windows 11 with a processor cache entry.
    for (const std::uint32_t relationship : {0u, 2u, 0u, 0u, 0u}) {
        const Bytes entry = ProcessorInformationEntry(relationship);
        m.systemInfo.processorInformation.insert(m.systemInfo.processorInformation.end(),
                                                 entry.begin(), entry.end());
    }
    m.systemInfo.processors = 8;
    m.systemInfo.times = {8'000'000'000, 10'000'000'000, 3'000'000'000};
    m.systemInfo.memory = {16ull << 30, 10ull << 30};
    m.systemInfo.drives[u"C:\\"] = {200ull << 30, 512ull << 30};
    m.systemInfo.computerName = u"SIMHOST";
    // Hibernation on, as Windows installs it on a desktop.
    m.power.hibernation = {true, true};
    m.systemInfo.build = 22631;
    m.localTime = platform::LocalTime{9, 5, 7};
    m.arguments = {u"C:\\Program Files\\Quillfarrow\\QuillfarrowOptimizer.exe"};
    // The telemetry tasks as the Wine prefix of the tests has them (cmake/wine-prefix.sh),
    // one of them disabled.
    for (const char16_t* task : {
             u"\\Microsoft\\Windows\\Application Experience\\ProgramDataUpdater",
             u"\\Microsoft\\Windows\\Application Experience\\Microsoft Compatibility Appraiser",
             u"\\Microsoft\\Windows\\Application Experience\\StartupAppTask",
             u"\\Microsoft\\Windows\\Autochk\\Proxy",
             u"\\Microsoft\\Windows\\Customer Experience Improvement Program\\Consolidator",
             u"\\Microsoft\\Windows\\Customer Experience Improvement Program\\UsbCeip",
             u"\\Microsoft\\Windows\\Feedback\\Siuf\\DmClient",
             u"\\Microsoft\\Windows\\Feedback\\Siuf\\DmClientOnScenarioDownload",
             u"\\Microsoft\\Windows\\Windows Error Reporting\\QueueReporting",
         }) {
        m.scheduledTasks.tasks[task];
    }
    m.scheduledTasks.tasks[u"\\Microsoft\\Windows\\Autochk\\Proxy"].enabled = false;
}

bool Stopped() {
    const std::optional<int>& left = TheMachine().changesBeforeStop;
    return left.has_value() && *left <= 0;
}

bool StoppedBeforeChange() {
    std::optional<int>& left = TheMachine().changesBeforeStop;
    if (!left.has_value())
        return false;
    if (*left <= 0)
        return true;
    --*left;
    return false;
}

Bytes ProcessorInformationEntry(std::uint32_t relationship) {
    Bytes entry(platform::kProcessorInformationEntrySize, 0);
    for (std::size_t i = 0; i < 4; ++i) {
        entry[platform::kProcessorInformationRelationshipOffset + i] =
            static_cast<std::uint8_t>(relationship >> (8 * i));
    }
    return entry;
}

std::u16string NormalizePath(std::u16string path) {
    for (char16_t& c : path) {
        if (c == u'/') {
            c = u'\\';
        }
    }
    while (path.size() > 1 && path.back() == u'\\') {
        path.pop_back();
    }
    return path;
}

void PutFile(const std::u16string& path, Bytes content) {
    TheMachine().fileSystem.files[NormalizePath(path)] = std::move(content);
}

std::optional<Bytes> FileContent(const std::u16string& path) {
    const auto& files = TheMachine().fileSystem.files;
    const auto found = files.find(NormalizePath(path));
    if (found == files.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace sim
