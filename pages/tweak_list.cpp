#include "pages/tweak_list.h"

#include <imgui.h>

#include "engine/operation_worker.h"
#include "ui/tweak_row.h"
#include "ui/widgets.h"

void DrawTweakRow(AppState& state, const TweakEntry& entry, float width) {
    const std::optional<OperationView> running = CurrentOperation();
    TweakRowFacts row = {entry.id,          entry.name,
                         entry.description, static_cast<int>(entry.risk),
                         entry.reversible,  IsApplied(state, entry.id)};
    row.busy = running.has_value() && running->control == entry.id;
    ImGui::PushID(entry.id);
    ImGui::BeginDisabled(running.has_value());
    // The rest of this frame shows the state before the press; the row shows that it runs
    // from the next one, and the change once the worker has recorded it.
    if (TweakRow(row, width)) {
        // The engine logs the outcome and leaves the applied set as it was on failure.
        static_cast<void>(StartOperation(state, ToggleRequest(state, entry.id)));
    }
    ImGui::EndDisabled();
    ImGui::PopID();
}

void DrawCategoryHeader(const char* category, float width) {
    SectionHeader(category, CountInCategory(category), width);
}
