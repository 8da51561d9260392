// Each test starts on a fresh simulated machine with the data folder not yet resolved and
// no machine snapshot taken or network view read.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/operation_worker.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/sim/sim.h"
#include "platform/status.h"
#include "state/data_folder.h"
#include "net/network_view.h"
#include "state/state_file.h"
#include "sysinfo/machine_info.h"

class SimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A worker of the test before must not run on into this one's machine.
        AppState earlier;
        EXPECT_TRUE(WaitForOperationIdle(earlier, 20000));
        sim::Reset();
        ForgetDataFolder();
        ForgetStateFileLoad();
        ForgetMachineInfo();
        ForgetNetworkView();
    }

    static std::u16string Folder() {
        return u"C:\\Users\\sim\\AppData\\Local\\Quillfarrow\\Optimizer";
    }
    static std::u16string StatePath() { return Folder() + u"\\state.bin"; }
    static std::u16string LogPath() { return Folder() + u"\\session.log"; }
    static bool NoHandleOpen() { return sim::TheMachine().fileSystem.open.empty(); }
};
