// The system's own command-line tools, run hidden, with the exit code as the result.
#pragma once

#include <cstdint>
#include <string>

#include "state/refusal.h"

inline constexpr std::uint32_t kCommandDeadlineMs = 120000;

// Runs any program with the command line; ok when it started and exited with code 0 within
// the deadline. Refused with the program's path and its exit code, or with the Win32 code
// when it could not be started or was still running at the deadline (ERROR_TIMEOUT).
[[nodiscard]] Result RunProgram(const std::u16string& applicationPath,
                                const std::u16string& commandLine,
                                std::uint32_t deadlineMs = kCommandDeadlineMs);

// Runs one of powercfg, netsh, ipconfig or powershell, always from the system
// folder: a program of the same name in the application's folder or the current directory
// is never picked up. Any other program is refused ("not a known system tool").
[[nodiscard]] Result RunCommand(const std::u16string& commandLine);
