// How the controls that change the machine look while an operation runs: every one of them
// is disabled, and the one that started it shows that it runs, a bulk one with its progress.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/operation_worker.h"

// The button's label: `idle` while the control does not run; "RUNNING..." or, for an
// operation over several tweaks, "APPLYING 3 / 21" (or "REVERTING") while it does. Followed
// by "###" and the control, so that the button keeps one id whatever it shows.
std::string ControlLabel(const std::optional<OperationView>& running, std::string_view control,
                         std::string_view idle);
[[nodiscard]] bool ControlRuns(const std::optional<OperationView>& running,
                               std::string_view control);
