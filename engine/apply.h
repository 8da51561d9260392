// Turning a catalog tweak on: its action alone. The bookkeeping that follows is Record's
// (engine/tweak_change.h).
#pragma once

#include <functional>
#include <string_view>

#include "engine/tweak_change.h"
#include "state/app_state.h"

// Saves the state as it will be once the change is in force; called once, with the change's
// captures, before the machine is changed.
using SaveFirst = std::function<Result(const TweakChange&)>;

// Runs the tweak's action against a scratch record that starts with the state's BackupStore
// and no captures; `state` itself is only read. The action first takes everything its undo
// needs, then `saveFirst` must succeed before anything changes: a capture or a save that is
// refused refuses the apply with the machine untouched. A failed attempt puts back what it
// changed, as far as its captures allow. An id not in the catalog is refused ("not in the
// catalog") without any change. Whether the tweak is applied already is not checked.
[[nodiscard]] TweakChange RunApply(const AppState& state, std::string_view id,
                                   const SaveFirst& saveFirst);
