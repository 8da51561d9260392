// The operations that change the machine, on a worker thread one at a time, so that the
// window goes on drawing while a system tool runs for a minute. While one runs, its worker
// is the only writer of state.bin and session.log: it works on a copy of the state's
// persisted part, and each line it logs and each tweak it records publishes that copy under
// one lock; the interface thread takes the latest publication with TakeWorkerReports (at
// its 500 ms sample) and starts nothing else that writes until the worker has ended.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/operations.h"
#include "state/app_state.h"

struct OperationRequest {
    // The control that started it, which shows that it runs: a tweak id, "safe",
    // "profile NAME", "revert-all", "dns N" (the preset's index) or "dhcp".
    std::string control;
    // What runs, for the status bar: "applying Menu delays", "safe set", ...
    std::string label;
    // How many tweaks it goes through; above 1 it shows its progress.
    int total = 1;
    // Whether those are reverts ("reverting 3 of 5") or applies ("applying 3 of 21").
    bool reverts = false;
    std::function<Outcome(AppState&)> body;
};

// What the interface shows of the operation in progress.
struct OperationView {
    std::string control;
    std::string label;
    int done = 0;  // tweaks recorded so far
    int total = 1;
    bool reverts = false;
    std::uint64_t startedMs = 0;
    bool waiting = false;  // for the restore point being made
    bool stopping = false;  // a close asked it to stop after the tweak in progress
};

// Starts the request on the worker, against a copy of the state's persisted part; false,
// and nothing started, while another runs or waits. While a restore point is being made
// it waits, so that the point shows the machine before the change. A worker that cannot be
// started runs the request on the calling thread instead.
[[nodiscard]] bool StartOperation(AppState& state, OperationRequest request);
// On the interface thread, at every sample: what the worker has recorded and logged since
// the last take goes into `state` (its persisted part, the new lines, the toast), a worker
// that has ended is joined, a waiting operation starts once the restore point is done, and
// the restore point's report is taken while no operation runs.
void TakeWorkerReports(AppState& state);
// The operation running or waiting, as the last take found it; none when the worker is idle.
[[nodiscard]] std::optional<OperationView> CurrentOperation();
[[nodiscard]] bool OperationRunning();
// A bulk operation stops after the tweak in progress; a waiting one does not start.
void RequestOperationStop();
// Read by the bulk operations between their tweaks.
[[nodiscard]] bool OperationStopRequested();
// Takes the worker's reports until it is idle, at most `timeoutMs`; true when it is.
[[nodiscard]] bool WaitForOperationIdle(AppState& state, std::uint32_t timeoutMs);

// The requests of the window's controls.
[[nodiscard]] OperationRequest ToggleRequest(const AppState& state, std::string_view id);
[[nodiscard]] OperationRequest SafeSetRequest(const AppState& state);
[[nodiscard]] OperationRequest ProfileRequest(const AppState& state, std::string_view name);
[[nodiscard]] OperationRequest RevertEveryRequest(const AppState& state);
[[nodiscard]] OperationRequest DnsPresetRequest(std::size_t index, DomainConsent consent);
[[nodiscard]] OperationRequest DhcpRequest();
// The status bar's words for the operation: "safe set · applying 3 of 21 · 4 s".
[[nodiscard]] std::string OperationStatusText(const OperationView& view, std::uint64_t nowMs);
