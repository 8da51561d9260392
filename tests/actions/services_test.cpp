// Service primitives on the simulated service manager, with every failure branch.
#include <gtest/gtest.h>

#include "actions/services.h"
#include "platform/services.h"
#include "support/captured_changes.h"
#include "support/refusal_print.h"
#include "support/sim_fixture.h"

namespace {

class ServicesTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        auto& services = sim::TheMachine().serviceManager.services;
        // DiagTrack starts with start type 2 and running; Fax starts with start type 4 and
        // stopped.
        services[u"DiagTrack"] = {2, true, 0, false};
        services[u"Fax"] = {4, false, 0, false};
    }
    static sim::Service& Service(const char16_t* name) {
        return sim::TheMachine().serviceManager.services.at(name);
    }
    // Each service-manager operation is logged as text, each open with the access mask it asked
    // for, so tests can see which rights each step requested.
    static const std::vector<std::string>& Calls() {
        return sim::TheMachine().serviceManager.calls;
    }
    static bool NoHandleOpen() { return sim::TheMachine().serviceManager.open.empty(); }
    AppState state;
};

TEST_F(ServicesTest, DisablingCapturesTheStartTypeThenStopsAndRestoreTurnsItBack) {
    // Disabling queries first, then sets start type 4, then stops; each step opens the service
    // with its own mask, as the expected log shows.
    EXPECT_TRUE(DisableServiceCaptured(state, "diagtrack", u"DiagTrack").Ok());
    EXPECT_EQ(Service(u"DiagTrack").startType, 4u);
    EXPECT_FALSE(Service(u"DiagTrack").running);
    ASSERT_EQ(state.ServiceBackups.at("diagtrack").size(), 1u);
    const ServiceCapture capture = state.ServiceBackups.at("diagtrack")[0];
    // The capture records the name, that the service existed, and the start type before the
    // change, 2.
    EXPECT_EQ(capture, (ServiceCapture{u"DiagTrack", true, 2}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"open DiagTrack 0x1", "open DiagTrack 0x12",
                                                 "set DiagTrack 4", "open DiagTrack 0x24",
                                                 "stop DiagTrack"}));
    EXPECT_TRUE(RestoreServiceStartType(capture).Ok());
    EXPECT_EQ(Service(u"DiagTrack").startType, 2u);
    EXPECT_TRUE(NoHandleOpen());
}

TEST_F(ServicesTest, AnAlreadyDisabledServiceIsCapturedAsDisabledAndSetAgain) {
    // Fax is already at 4, so the capture holds 4, the stop is still requested, and the restore
    // sets 4 again.
    EXPECT_TRUE(DisableServiceCaptured(state, "t", u"Fax").Ok());
    EXPECT_EQ(state.ServiceBackups.at("t")[0].startType, 4u);
    EXPECT_EQ(Calls().back(), "stop Fax");
    EXPECT_TRUE(RestoreServiceStartType(state.ServiceBackups.at("t")[0]).Ok());
    EXPECT_EQ(Service(u"Fax").startType, 4u);
    EXPECT_FALSE(Service(u"Fax").running);
}

TEST_F(ServicesTest, AnAbsentServiceIsHandledForQueryAndStopButCannotBeChanged) {
    ServiceCapture capture;
    // A missing service counts as a successful query with existed false, and stopping it has
    // nothing to do; only setting the start type needs the service and fails at the open.
    EXPECT_TRUE(QueryService(u"Missing", capture).Ok());
    EXPECT_EQ(capture, (ServiceCapture{u"Missing", false, 0}));
    EXPECT_TRUE(StopService(u"Missing").Ok());
    EXPECT_EQ(SetServiceStartType(u"Missing", 4).Reason(), Refusal::Call("OpenServiceW", 1060));
    sim::TheMachine().serviceManager.calls.clear();
    // A capture with existed false is restored without any service-manager call.
    EXPECT_TRUE(RestoreServiceStartType(capture).Ok());
    EXPECT_TRUE(Calls().empty());
    // Disabling it appends the capture yet fails.
    EXPECT_EQ(DisableServiceCaptured(state, "t", u"Missing").Reason(),
              Refusal::Call("OpenServiceW", 1060));
    // The capture is appended before the failing set, so the id still has a record to revert.
    EXPECT_EQ(state.ServiceBackups.at("t"), (std::vector<ServiceCapture>{{u"Missing", false, 0}}));
}

TEST_F(ServicesTest, WithoutTheManagerNothingSucceeds) {
    // Opening the manager itself is refused, so every operation fails with that same refusal and
    // disabling records no capture.
    sim::TheMachine().serviceManager.managerFails = true;
    ServiceCapture capture;
    const Refusal refusal = Refusal::Call("OpenSCManagerW", 5);
    EXPECT_EQ(QueryService(u"DiagTrack", capture).Reason(), refusal);
    EXPECT_EQ(SetServiceStartType(u"DiagTrack", 4).Reason(), refusal);
    EXPECT_EQ(StopService(u"DiagTrack").Reason(), refusal);
    EXPECT_EQ(RestoreServiceStartType({u"DiagTrack", true, 2}).Reason(), refusal);
    EXPECT_EQ(DisableServiceCaptured(state, "t", u"DiagTrack").Reason(), refusal);
    EXPECT_EQ(state.ServiceBackups.count("t"), 0u);
}

TEST_F(ServicesTest, ARefusedChangeFailsWhileTheQueryStillWorks) {
    // Refusing the change and stop rights still lets the query's open through, so disabling
    // records a capture and then fails at the open for the change; the start type stays 2.
    Service(u"DiagTrack").refusedAccess = platform::kServiceChangeConfig | platform::kServiceStop;
    ServiceCapture capture;
    EXPECT_TRUE(QueryService(u"DiagTrack", capture).Ok());
    EXPECT_TRUE(capture.existed);
    const Refusal refusal = Refusal::Call("OpenServiceW", 5);
    EXPECT_EQ(SetServiceStartType(u"DiagTrack", 4).Reason(), refusal);
    EXPECT_EQ(StopService(u"DiagTrack").Reason(), refusal);
    EXPECT_EQ(DisableServiceCaptured(state, "t", u"DiagTrack").Reason(), refusal);
    EXPECT_EQ(state.ServiceBackups.at("t").size(), 1u);
    EXPECT_EQ(Service(u"DiagTrack").startType, 2u);
}

TEST_F(ServicesTest, AnUnreadableConfigurationFailsTheQueryAndChangesNothing) {
    // The query fails after the open, before any capture is recorded or anything is changed.
    Service(u"DiagTrack").configUnreadable = true;
    ServiceCapture capture;
    const Refusal refusal = Refusal::Call("QueryServiceConfigW", 5);
    EXPECT_EQ(QueryService(u"DiagTrack", capture).Reason(), refusal);
    EXPECT_FALSE(capture.existed);
    EXPECT_EQ(DisableServiceCaptured(state, "t", u"DiagTrack").Reason(), refusal);
    EXPECT_EQ(state.ServiceBackups.count("t"), 0u);
    EXPECT_EQ(Service(u"DiagTrack").startType, 2u);
}

TEST_F(ServicesTest, StartingAskesOnlyForTheStartRight) {
    // RequestServiceStart returns nothing; the log shows a single open with one mask, then the
    // start.
    Service(u"Fax").startType = 3;
    RequestServiceStart(u"Fax");
    EXPECT_TRUE(Service(u"Fax").running);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"open Fax 0x10", "start Fax"}));
}

TEST_F(ServicesTest, WithoutRightsARestoreIsDoneOnlyWhenNothingIsLeftToChange) {
    // A standard user: start types can be read, not changed.
    for (auto& [name, service] : sim::TheMachine().serviceManager.services)
        service.refusedAccess = platform::kServiceChangeConfig | platform::kServiceStart;
    Service(u"DiagTrack").startType = 4;

    // DiagTrack is at 4 and the capture says 2, so a change is needed, and the refused open fails
    // the restore with the start type untouched.
    EXPECT_EQ(RestoreServiceStartType({u"DiagTrack", true, 2}).Reason(),
              Refusal::Call("OpenServiceW", 5));
    EXPECT_EQ(Service(u"DiagTrack").startType, 4u);

    sim::TheMachine().serviceManager.calls.clear();
    // When the start type already matches the capture, or the service is gone, the restore
    // succeeds after only the read-side open, without trying to change anything.
    EXPECT_TRUE(RestoreServiceStartType({u"DiagTrack", true, 4}).Ok());
    EXPECT_TRUE(RestoreServiceStartType({u"Removed", true, 2}).Ok());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"open DiagTrack 0x1", "open Removed 0x1"}));
    EXPECT_TRUE(NoHandleOpen());
}

TEST_F(ServicesTest, AStartTypeThatCannotBeReadIsStillSetBack) {
    // With the configuration unreadable the restore cannot compare, so it sets the captured type
    // anyway and the service goes back to 2.
    Service(u"DiagTrack").startType = 4;
    Service(u"DiagTrack").configUnreadable = true;
    EXPECT_TRUE(RestoreServiceStartType({u"DiagTrack", true, 2}).Ok());
    EXPECT_EQ(Service(u"DiagTrack").startType, 2u);
}

}  // namespace
