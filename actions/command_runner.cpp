/*
 * Starts the system's command-line tools hidden and turns how they ended into a Result. RunCommand
 * takes the first word of a command line and looks it up in a fixed table of tools. It builds the
 * full path from the system folder and passes that path, with the unchanged command line, to
 * RunProgram. RunProgram waits up to the deadline and turns a failed start, a process still
 * running or a nonzero exit code into a refusal.
 */
#include "actions/command_runner.h"

#include <string_view>

#include "platform/processes.h"

namespace {

// What GetExitCodeProcess reports for a process that has not ended.
constexpr std::uint32_t kStillActive = 259;
// Reported as the Win32 code when the process is still running at the deadline.
constexpr std::uint32_t kErrorTimeout = 1460;

struct KnownTool {
    std::u16string_view name;
    std::u16string_view pathInSystemFolder;
};

constexpr KnownTool kTools[] = {
    {u"powercfg", u"\\powercfg.exe"},
    {u"netsh", u"\\netsh.exe"},
    {u"ipconfig", u"\\ipconfig.exe"},
    {u"powershell", u"\\WindowsPowerShell\\v1.0\\powershell.exe"},
};

// The tool the command line starts with; nullptr when it is not one of ours.
const KnownTool* FindTool(std::u16string_view commandLine) {
    // With no space, find returns npos and the whole line is the first word. For "netsh interface
    // show" it yields "netsh". The match is exact, so "PowerCfg" is refused.
    const std::u16string_view first = commandLine.substr(0, commandLine.find(u' '));
    for (const KnownTool& tool : kTools) {
        if (first == tool.name)
            return &tool;
    }
    return nullptr;
}

}  // namespace

Result RunProgram(const std::u16string& applicationPath, const std::u16string& commandLine,
                  std::uint32_t deadlineMs) {
    std::uint32_t exitCode = 1;
    if (const platform::Status started =
            platform::RunHiddenProcess(applicationPath, commandLine, deadlineMs, exitCode);
        !started.Ok()) {
        return Refusal::ToolError(applicationPath, started.Code());
    }
    if (exitCode == kStillActive)
        return Refusal::ToolError(applicationPath, kErrorTimeout);
    if (exitCode != 0)
        return Refusal::ToolExit(applicationPath, exitCode);
    return {};
}

Result RunCommand(const std::u16string& commandLine) {
    const KnownTool* tool = FindTool(commandLine);
    if (tool == nullptr)
        return Refusal::Own("not a known system tool");
    const std::u16string folder = platform::SystemDirectory();
    if (folder.empty())
        return Refusal::Own("no system folder");
    return RunProgram(folder + std::u16string(tool->pathInSystemFolder), commandLine);
}
