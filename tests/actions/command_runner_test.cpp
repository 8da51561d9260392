// Which program a command line starts, and what a refusal says.
#include <gtest/gtest.h>

#include <optional>

#include "actions/command_runner.h"
#include "support/refusal_print.h"
#include "support/sim_fixture.h"

namespace {

// Runs() lists every process the simulated machine was asked to start, in order; a test clears the
// list itself when it checks one start at a time.
class CommandRunnerTest : public SimTest {
  protected:
    static const std::vector<sim::ProcessRun>& Runs() { return sim::TheMachine().processes.runs; }
};

TEST_F(CommandRunnerTest, KnownToolsAlwaysComeFromTheSystemFolder) {
    // Each row pairs a command line with the full path RunCommand must start for its first word;
    // the last row shows a bare tool name with no arguments is accepted.
    const struct {
        std::u16string commandLine;
        std::u16string program;
    } rows[] = {
        {u"powercfg /h off", u"C:\\Windows\\system32\\powercfg.exe"},
        {u"netsh interface ip set dns", u"C:\\Windows\\system32\\netsh.exe"},
        {u"ipconfig /flushdns", u"C:\\Windows\\system32\\ipconfig.exe"},
        {u"powershell -NoProfile -Command x",
         u"C:\\Windows\\system32\\WindowsPowerShell\\v1.0\\powershell.exe"},
        {u"powercfg", u"C:\\Windows\\system32\\powercfg.exe"},
    };
    for (const auto& row : rows) {
        // Cleared on each row so the size check sees exactly that row's start.
        sim::TheMachine().processes.runs.clear();
        EXPECT_TRUE(RunCommand(row.commandLine).Ok());
        ASSERT_EQ(Runs().size(), 1u);
        EXPECT_EQ(Runs()[0].applicationPath, row.program);
        EXPECT_EQ(Runs()[0].commandLine, row.commandLine);  // passed unchanged
        // Every run gets the same deadline of 120000 ms, two minutes.
        EXPECT_EQ(Runs()[0].deadlineMs, 120000u);
    }
}

TEST_F(CommandRunnerTest, AnyOtherProgramIsRefused) {
    // Only the exact lower-case tool name as the first word passes: an .exe suffix, other case,
    // quotes, a path, an empty line and a leading space are all refused for the same reason.
    for (const char16_t* commandLine :
         {u"cmd /c del x", u"notepad.exe", u"schtasks /Change /TN \"\\X\" /Disable",
          u"powercfg.exe /h off", u"PowerCfg /h off", u"\"powercfg\" /h off",
          u"C:\\evil\\powercfg /h off", u"", u" powercfg"}) {
        EXPECT_EQ(RunCommand(commandLine).Reason(), Refusal::Own("not a known system tool"))
            << std::string(commandLine, commandLine + 3);
    }
    // A refused line never reaches the process log.
    EXPECT_TRUE(Runs().empty());
}

TEST_F(CommandRunnerTest, OnlyExitCodeZeroSucceedsAndARefusalNamesTheToolAndItsCode) {
    const std::u16string powercfg = u"C:\\Windows\\system32\\powercfg.exe";
    const std::u16string netsh = u"C:\\Windows\\system32\\netsh.exe";
    // Each row sets the simulated exit code of "netsh x", or removes netsh, then checks the
    // Refusal and its text; exit code 1 prints as "1" while the all-ones code prints as
    // 0xFFFFFFFF.
    const struct {
        const char* name;
        std::uint32_t exitCode;
        bool missing;
        std::optional<Refusal> refusal;
        const char* text;
    } rows[] = {
        {"exit code 0", 0, false, std::nullopt, ""},
        {"exit code 1", 1, false, Refusal::ToolExit(netsh, 1),
         "C:\\Windows\\system32\\netsh.exe: exit code 1"},
        {"a negative exit code", 0xFFFFFFFFu, false, Refusal::ToolExit(netsh, 0xFFFFFFFFu),
         "C:\\Windows\\system32\\netsh.exe: exit code 0xFFFFFFFF"},
        {"still running at the deadline", 259, false, Refusal::ToolError(netsh, 1460),
         "C:\\Windows\\system32\\netsh.exe: error 1460"},
        {"not there", 0, true, Refusal::ToolError(netsh, 2),
         "C:\\Windows\\system32\\netsh.exe: error 2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Reset per row so that netsh missing in one row does not carry into the next.
        sim::Reset();
        sim::TheMachine().processes.exitCodes[u"netsh x"] = row.exitCode;
        if (row.missing)
            sim::TheMachine().processes.missingPrograms.insert(netsh);
        const Result result = RunCommand(u"netsh x");
        EXPECT_EQ(result.Reason(), row.refusal);
        EXPECT_EQ(result.Ok() ? "" : result.Reason()->Text(), row.text);
        // Another tool is not affected.
        EXPECT_TRUE(RunCommand(u"ipconfig /flushdns").Ok());
    }
    // RunProgram takes the program path and the command line separately.
    EXPECT_TRUE(RunProgram(powercfg, u"powercfg /h on").Ok());
}

}  // namespace
