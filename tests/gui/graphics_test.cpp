// The Direct3D 11 device of the window on each driver the program tries, the software
// rasterizer (WARP) included, which is all a machine without a graphics adapter has.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/graphics_win32.h"

namespace {

class GraphicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = CreateWindowExW(0, L"STATIC", L"qf graphics", WS_OVERLAPPEDWINDOW, 0, 0, 320,
                                 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        ReleaseGraphics(graphics);
        DestroyWindow(window);
    }
    HWND window = nullptr;
    GraphicsHandles graphics;
};

TEST_F(GraphicsTest, EachDriverTriedGivesADeviceThatPresents) {
    for (const D3D_DRIVER_TYPE driver : kGraphicsDrivers) {
        SCOPED_TRACE(driver);
        ReleaseGraphics(graphics);
        ASSERT_EQ(CreateGraphicsOn(window, driver, graphics), S_OK);
        ASSERT_TRUE(graphics.device && graphics.context && graphics.swapChain);
        CreateBackBufferView(graphics);
        ASSERT_TRUE(graphics.backBufferView);
        const float clear[4] = {0, 0, 0, 1};
        graphics.context->ClearRenderTargetView(graphics.backBufferView.get(), clear);
        EXPECT_EQ(graphics.swapChain->Present(0, 0), S_OK);
    }
    // The first that works is the one taken.
    ReleaseGraphics(graphics);
    ASSERT_EQ(CreateGraphics(window, graphics), S_OK);
    EXPECT_TRUE(graphics.device);
}

}  // namespace
