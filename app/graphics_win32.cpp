/*
 * Creates the Direct3D 11 device, context and swap chain for a window by trying each driver of
 * kGraphicsDrivers in turn, makes the view of back buffer 0, and releases all four handles. A
 * pointer to the handles goes into the window's user data so the window procedure can resize them.
 */
#include "app/graphics_win32.h"

HRESULT CreateGraphicsOn(HWND window, D3D_DRIVER_TYPE driver, GraphicsHandles& graphics) {
    DXGI_SWAP_CHAIN_DESC description{};
    description.BufferCount = 2;
    // Zero width and height take the size of the window's client area.
    description.BufferDesc.Width = 0;
    description.BufferDesc.Height = 0;
    description.BufferDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    description.BufferDesc.RefreshRate = {60, 1};
    description.SampleDesc = {1, 0};
    description.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    description.OutputWindow = window;
    description.Windowed = TRUE;
    description.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
    description.Flags = 0;
    const D3D_FEATURE_LEVEL levels[] = {D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_0};
    D3D_FEATURE_LEVEL obtained{};
    // The count 2 matches levels, so 11.0 is asked for before 10.0.
    return D3D11CreateDeviceAndSwapChain(nullptr, driver, nullptr, 0, levels, 2, D3D11_SDK_VERSION,
                                         &description, graphics.swapChain.put(),
                                         graphics.device.put(), &obtained, graphics.context.put());
}

HRESULT CreateGraphics(HWND window, GraphicsHandles& graphics) {
    HRESULT result = E_FAIL;
    for (const D3D_DRIVER_TYPE driver : kGraphicsDrivers) {
        // Each attempt starts from empty handles, so a failed driver leaves nothing behind for the
        // next one.
        ReleaseGraphics(graphics);
        result = CreateGraphicsOn(window, driver, graphics);
        if (SUCCEEDED(result))
            return result;
    }
    // Nothing half made is left behind.
    ReleaseGraphics(graphics);
    return result;
}

void CreateBackBufferView(GraphicsHandles& graphics) {
    platform::win32::UniqueCom<ID3D11Texture2D> buffer;
    if (FAILED(graphics.swapChain->GetBuffer(0, IID_PPV_ARGS(buffer.put()))) || !buffer)
        return;
    static_cast<void>(graphics.device->CreateRenderTargetView(buffer.get(), nullptr,
                                                              graphics.backBufferView.put()));
}

void ReleaseGraphics(GraphicsHandles& graphics) {
    // The view is released first and the device last, the reverse of the order they are made in.
    graphics.backBufferView.reset();
    graphics.swapChain.reset();
    graphics.context.reset();
    graphics.device.reset();
}

void AttachGraphics(HWND window, GraphicsHandles* graphics) {
    // Only the pointer is stored, so the handles must stay alive until this is called again with
    // nullptr.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(graphics));
}
