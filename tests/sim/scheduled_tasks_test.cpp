// The simulated Task Scheduler's refusals, which stand for what the real one can answer
// besides "missing": each reaches only the calls it stands for and changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tasks.h"
#include "support/sim_fixture.h"

namespace {

constexpr std::uint32_t kAccessDenied = 0x80070005;
constexpr const char16_t* kProxy = u"\\Microsoft\\Windows\\Autochk\\Proxy";

class ScheduledTasksTest : public SimTest {
  protected:
    static sim::ScheduledTasks& Scheduler() { return sim::TheMachine().scheduledTasks; }
};

TEST_F(ScheduledTasksTest, ARefusalFailsOnlyItsOwnCallsAndLeavesTheStateAlone) {
    struct Case {
        const char* name;
        void (*plant)();
        std::uint32_t readCode;
        std::uint32_t changeCode;
    };
    for (const Case& row : {
             Case{"service", [] { Scheduler().connectError = kAccessDenied; }, kAccessDenied,
                  kAccessDenied},
             Case{"read", [] { Scheduler().tasks.at(kProxy).readError = kAccessDenied; },
                  kAccessDenied, 0},
             Case{"change", [] { Scheduler().tasks.at(kProxy).changeError = kAccessDenied; }, 0,
                  kAccessDenied},
         }) {
        sim::Reset();
        row.plant();
        bool enabled = true;
        const platform::Status read = platform::ScheduledTaskEnabled(kProxy, enabled);
        EXPECT_EQ(read.Code(), row.readCode) << row.name;
        EXPECT_FALSE(platform::IsTaskMissing(read)) << row.name;
        EXPECT_EQ(enabled, row.readCode != 0) << row.name << ": the read gave the wrong state";
        EXPECT_EQ(platform::ScheduledTaskSetEnabled(kProxy, true).Code(), row.changeCode)
            << row.name;
        EXPECT_EQ(Scheduler().tasks.at(kProxy).enabled, row.changeCode == 0) << row.name;
        EXPECT_EQ(Scheduler().calls,
                  (std::vector<std::string>{"enabled? \\Microsoft\\Windows\\Autochk\\Proxy",
                                            "set \\Microsoft\\Windows\\Autochk\\Proxy 1"}))
            << row.name;
    }
}

TEST_F(ScheduledTasksTest, OnlyANotFoundTaskOrFolderIsMissing) {
    EXPECT_TRUE(platform::IsTaskMissing(platform::Status(platform::kTaskNotFound)));
    EXPECT_TRUE(platform::IsTaskMissing(platform::Status(platform::kTaskFolderNotFound)));
    for (const std::uint32_t code : {0u, kAccessDenied, platform::kErrorFileNotFound,
                                     platform::kErrorPathNotFound, 0x80070006u}) {
        EXPECT_FALSE(platform::IsTaskMissing(platform::Status(code))) << std::hex << code;
    }
}

}  // namespace
