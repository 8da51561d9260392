/*
 * Runs one machine-changing request at a time, moving it through waiting, running and finished.
 * StartOperation marks it active and waiting. Each TakeWorkerReports either holds it until the
 * restore point is done and then launches it, or folds the worker's publications into the
 * interface state. Once finished is seen, it joins the thread and resets everything. The worker
 * runs the request's body on a private copy of the state, and a Publisher listener snapshots that
 * copy under the lock after every logged line and every recorded tweak.
 */
#include "engine/operation_worker.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/catalog.h"
#include "engine/profiles.h"
#include "net/network_view.h"
#include "platform/clock.h"
#include "platform/threads.h"
#include "state/session_log.h"

namespace {

// Everything the two threads share. The request and the working copy are set by the
// interface thread before the worker starts and touched by nothing else until it has ended;
// the rest is read and written under the lock.
struct Shared {
    std::mutex lock;
    bool active = false;  // interface thread only
    // As the interface last took it, so that a frame shows one state throughout.
    OperationView shown;  // interface thread only
    // The worker increments done here under the lock; shown is refreshed from this at each take.
    OperationView view;
    OperationRequest request;
    AppState working;
    platform::Thread thread;
    // The latest publication, not taken yet.
    bool published = false;
    // Each Snapshot replaces these, so only the latest publication survives, while lines
    // accumulate until taken.
    AppState persisted;
    std::vector<LogEntry> lines;
    std::string lastMessage;
    LogKind lastKind = LogKind::Info;
    std::uint64_t lastTick = 0;
    bool undoUnsavedNoticed = false;
    // Set in the same locked section as the final snapshot, so a take that sees it also takes that
    // snapshot.
    bool finished = false;
};

Shared& TheShared() {
    static Shared shared;
    return shared;
}

// Atomic because the worker's bulk loops read it between tweaks while the interface thread writes
// it.
std::atomic<bool> StopRequested{false};

// With the lock held.
void Snapshot(Shared& shared, const AppState& state) {
    shared.persisted = PersistedPart(state);
    shared.lastMessage = state.LastMessage;
    shared.lastKind = state.LastKind;
    shared.lastTick = state.LastTick;
    shared.undoUnsavedNoticed = state.undoUnsavedNoticed;
    shared.published = true;
}

class Publisher final : public StateListener {
  public:
    // A line is pushed and published together, so lines never wait while published is false.
    void Logged(const AppState& state, const LogEntry& entry) override {
        Shared& shared = TheShared();
        const std::lock_guard hold(shared.lock);
        shared.lines.push_back(entry);
        Snapshot(shared, state);
    }
    void Recorded(const AppState& state) override {
        Shared& shared = TheShared();
        const std::lock_guard hold(shared.lock);
        // Drives the "N of M" progress in the status text.
        ++shared.view.done;
        Snapshot(shared, state);
    }
};

unsigned RunWorker() {
    Shared& shared = TheShared();
    Publisher publisher;
    // The listener points at a stack object, so it is cleared before RunWorker returns.
    shared.working.listener = &publisher;
    // The outcome is dropped; its effects reach the interface only through the logged lines and
    // snapshots.
    static_cast<void>(shared.request.body(shared.working));
    shared.working.listener = nullptr;
    const std::lock_guard hold(shared.lock);
    // A final snapshot publishes changes that no log line or record followed.
    Snapshot(shared, shared.working);
    shared.finished = true;
    return 0;
}

// With the lock held: the publication into the interface's state.
void TakePublication(Shared& shared, AppState& state) {
    if (!shared.published)
        return;
    shared.published = false;
    // These moves empty shared.persisted, which the next Snapshot refills.
    state.AppliedSet = std::move(shared.persisted.AppliedSet);
    state.RegistryBackups = std::move(shared.persisted.RegistryBackups);
    state.ServiceBackups = std::move(shared.persisted.ServiceBackups);
    state.BackupStore = std::move(shared.persisted.BackupStore);
    state.RestorePointCreated = shared.persisted.RestorePointCreated;
    state.undoUnsavedNoticed = shared.undoUnsavedNoticed;
    for (LogEntry& line : shared.lines) {
        state.LogEntries.push_back(std::move(line));
        // Drops the oldest entry per line once there are more than kMaxLogEntries.
        if (state.LogEntries.size() > kMaxLogEntries)
            state.LogEntries.erase(state.LogEntries.begin());
    }
    // The toast changes only when new lines came in; a publication from Recorded alone leaves it
    // as it was.
    if (!shared.lines.empty()) {
        state.LastMessage = shared.lastMessage;
        state.LastKind = shared.lastKind;
        state.LastTick = shared.lastTick;
    }
    shared.lines.clear();
}

void Launch(Shared& shared, AppState& state) {
    {
        const std::lock_guard hold(shared.lock);
        shared.view.waiting = false;
        // The clock restarts here, so elapsed time counts from the launch, not from the wait for
        // the restore point.
        shared.view.startedMs = platform::TickCountMs();
        shared.finished = false;
        shared.published = false;
        shared.lines.clear();
        shared.shown = shared.view;
    }
    // Copied on the interface thread before the worker starts; nothing else touches it until the
    // worker ends.
    shared.working = PersistedPart(state);
    shared.working.undoUnsavedNoticed = state.undoUnsavedNoticed;
    if (platform::ThreadStart(RunWorker, shared.thread).Ok())
        return;
    // Without a worker the operation still runs, and the window waits for it.
    static_cast<void>(shared.request.body(state));
    const std::lock_guard hold(shared.lock);
    shared.finished = true;
}

}  // namespace

bool StartOperation(AppState& state, OperationRequest request) {
    Shared& shared = TheShared();
    // Also refuses while a request is waiting for the restore point.
    if (shared.active)
        return false;
    shared.active = true;
    StopRequested = false;
    {
        const std::lock_guard hold(shared.lock);
        shared.view = {request.control, request.label,           0,    request.total,
                       request.reverts, platform::TickCountMs(), true, false};
        shared.shown = shared.view;
    }
    shared.request = std::move(request);
    // An immediate take lets the request launch at once when no restore point is in progress.
    TakeWorkerReports(state);
    return true;
}

void TakeWorkerReports(AppState& state) {
    Shared& shared = TheShared();
    if (!shared.active) {
        static_cast<void>(TakeRestorePointResult(state));
        return;
    }
    bool waiting = false;
    bool finished = false;
    {
        const std::lock_guard hold(shared.lock);
        waiting = shared.view.waiting;
        TakePublication(shared, state);
        finished = shared.finished;
        shared.shown = shared.view;
    }
    if (waiting) {
        if (RestorePointInProgress())
            return;
        // The point's report is recorded before the operation's first save.
        static_cast<void>(TakeRestorePointResult(state));
        // A stop asked while waiting drops the request without running it.
        if (StopRequested) {
            shared.active = false;
            StopRequested = false;
            return;
        }
        Launch(shared, state);
        return;
    }
    if (!finished)
        return;
    // The interface the Network page names may have changed with the servers.
    if (shared.view.control.starts_with("dns") || shared.view.control == "dhcp")
        RefreshNetworkView();
    // A bounded wait for the thread. Afterwards the request's body and the working copy are
    // released.
    if (shared.thread.Valid())
        static_cast<void>(platform::ThreadWait(shared.thread, 10000));
    shared.thread.reset();
    shared.request = {};
    shared.working = {};
    shared.active = false;
    // A stop is for the operation it was asked of, not for the next one.
    StopRequested = false;
}

std::optional<OperationView> CurrentOperation() {
    Shared& shared = TheShared();
    if (!shared.active)
        return std::nullopt;
    // Reads shown, fixed at the last take, while stopping is read fresh.
    OperationView view = shared.shown;
    view.stopping = StopRequested;
    return view;
}

bool OperationRunning() {
    return TheShared().active;
}

void RequestOperationStop() {
    // Ignored when idle, so no stop lingers for the next start.
    if (TheShared().active)
        StopRequested = true;
}

bool OperationStopRequested() {
    return StopRequested;
}

bool WaitForOperationIdle(AppState& state, std::uint32_t timeoutMs) {
    // A timeout of zero still makes one take; otherwise it polls every millisecond.
    const std::uint64_t deadline = platform::TickCountMs() + timeoutMs;
    for (;;) {
        TakeWorkerReports(state);
        if (!OperationRunning())
            return true;
        if (platform::TickCountMs() >= deadline)
            return false;
        platform::SleepMs(1);
    }
}

OperationRequest ToggleRequest(const AppState& state, std::string_view id) {
    const TweakEntry* entry = LookupTweak(id);
    // Direction is judged from the state at request time, while the body toggles the working copy.
    const bool reverts = IsApplied(state, id);
    const std::string name = entry != nullptr ? entry->name : std::string(id);
    return {std::string(id), (reverts ? "reverting " : "applying ") + name, 1, reverts,
            [id = std::string(id)](AppState& working) { return ToggleTweak(working, id); }};
}

OperationRequest SafeSetRequest(const AppState& state) {
    int total = 0;
    for (const TweakEntry& entry : TweakCatalog) {
        // Uses the same filter as ApplySafeSet, so the total equals the tweaks it will try unless
        // it is stopped.
        if (entry.risk == RiskLevel::Safe && entry.reversible && !IsApplied(state, entry.id))
            ++total;
    }
    return {"safe", "safe set", total, false, ApplySafeSet};
}

OperationRequest ProfileRequest(const AppState& state, std::string_view name) {
    int total = 0;
    if (const Profile* profile = FindProfile(name)) {
        // An unknown profile gives a total of 0.
        for (const std::string_view id : profile->tweaks)
            total += IsApplied(state, id) ? 0 : 1;
    }
    return {"profile " + std::string(name), "profile " + std::string(name), total, false,
            [name = std::string(name)](AppState& working) {
                return ApplyProfileTweaks(working, name);
            }};
}

OperationRequest RevertEveryRequest(const AppState& state) {
    int total = 0;
    for (const std::string& id : state.AppliedSet)
        total += id == "debloat-appx" ? 0 : 1;
    return {"revert-all", "revert all", total, true, RevertEveryTweak};
}

OperationRequest DnsPresetRequest(std::size_t index, DomainConsent consent) {
    // An out-of-range index falls back to preset 0, yet the control still names the index given.
    const DnsPreset& preset = kDnsPresets[index < kDnsPresets.size() ? index : 0];
    return {
        "dns " + std::to_string(index), std::string("dns -> ") + preset.label, 1, false,
        [&preset, consent](AppState& working) { return ApplyDnsPreset(working, preset, consent); }};
}

OperationRequest DhcpRequest() {
    return {"dhcp", "dns -> dhcp", 1, true, RevertDnsToDhcp};
}

std::string OperationStatusText(const OperationView& view, std::uint64_t nowMs) {
    std::string text = view.label;
    if (view.waiting) {
        text += " · waiting for the restore point";
    } else if (view.total > 1) {
        // With done 2 and total 21 it reads "3 of 21"; once done reaches 21 the cap keeps it at
        // "21 of 21". A total of 1 shows no counter.
        const int current = std::min(view.done + 1, view.total);
        text += std::string(view.reverts ? " · reverting " : " · applying ") +
                std::to_string(current) + " of " + std::to_string(view.total);
    }
    if (view.stopping)
        text += " · finishing";
    // Whole seconds elapsed; a clock reading not past the start gives 0.
    const std::uint64_t seconds = nowMs > view.startedMs ? (nowMs - view.startedMs) / 1000 : 0;
    return text + " · " + std::to_string(seconds) + " s";
}
