#include "pages/running_controls.h"

bool ControlRuns(const std::optional<OperationView>& running, std::string_view control) {
    return running.has_value() && running->control == control;
}

std::string ControlLabel(const std::optional<OperationView>& running, std::string_view control,
                         std::string_view idle) {
    std::string label(idle);
    if (ControlRuns(running, control)) {
        if (running->total > 1) {
            label = std::string(running->reverts ? "REVERTING " : "APPLYING ") +
                    std::to_string(std::min(running->done + 1, running->total)) + " / " +
                    std::to_string(running->total);
        } else {
            label = "RUNNING...";
        }
    }
    return label + "###" + std::string(control);
}
