// Loading the state file at start-up and saying in the log what was wrong with it. A file
// cut short loses the undo data of the tweaks whose captures lay past the cut: those are
// marked, and their revert refused, rather than "reverted" with nothing restored.
#pragma once

#include <string>
#include <string_view>

#include "state/app_state.h"

// LoadState, then the mark on every applied tweak whose undo data may lie past the point
// where a damaged file was cut. Logs nothing.
void LoadStateFile(AppState& state);
// The start-up line about the file the load found, if any: unreadable, or damaged with how
// many tweaks lost undo data.
void LogStateFileLoad(AppState& state);
// The BackupStore key that marks a tweak whose undo data was lost, id + ".cut".
std::string CutMarkKey(std::string_view id);
[[nodiscard]] bool UndoDataWasCut(const AppState& state, std::string_view id);
