// The main window's operations through user32.
#include "platform/window.h"

#include <windows.h>

namespace platform {
namespace {

// The handle holds an HWND's value, so casting it back is the whole conversion.
HWND ToHwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}

// A failed call that set no error code still fails.
Status LastError() {
    const DWORD code = GetLastError();
    // A call that failed but left the last error at zero would otherwise give a status that reads
    // as success, so ERROR_GEN_FAILURE stands in for the zero code.
    return Status(code != ERROR_SUCCESS ? code : ERROR_GEN_FAILURE);
}

}  // namespace

void WindowStartMove(WindowHandle window) {
    // The mouse capture is released before the caption press is sent. SendMessageW returns only
    // when the system's move loop started by WM_NCLBUTTONDOWN with HTCAPTION has ended.
    ReleaseCapture();
    SendMessageW(ToHwnd(window), WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

void WindowMinimize(WindowHandle window) {
    ShowWindow(ToHwnd(window), SW_MINIMIZE);
}

void WindowRequestClose(WindowHandle window) {
    // Posted, not sent, so this returns at once and the window handles WM_CLOSE from its own
    // message loop.
    PostMessageW(ToHwnd(window), WM_CLOSE, 0, 0);
}

Status WindowGetPlacement(WindowHandle window, WindowPlacement& placement) {
    WINDOWPLACEMENT record{};
    // GetWindowPlacement needs the structure's size in length before the call.
    record.length = sizeof record;
    if (!GetWindowPlacement(ToHwnd(window), &record))
        return LastError();
    const RECT& normal = record.rcNormalPosition;
    placement = {
        record.flags, record.showCmd, {normal.left, normal.top, normal.right, normal.bottom}};
    return Status();
}

Status WindowSetPlacement(WindowHandle window, const WindowPlacement& placement) {
    WINDOWPLACEMENT record{};
    record.length = sizeof record;
    record.flags = placement.flags;
    record.showCmd = placement.showCommand;
    const WindowRect& normal = placement.normalPosition;
    record.rcNormalPosition = {normal.left, normal.top, normal.right, normal.bottom};
    // The normal position goes back in the same coordinates GetWindowPlacement gave it in, so it
    // is never turned into a screen rectangle on the way.
    return SetWindowPlacement(ToHwnd(window), &record) ? Status() : LastError();
}

Status WindowMonitorWorkArea(WindowHandle window, WindowRect& workArea) {
    // MONITOR_DEFAULTTONEAREST means a window lying off every monitor still gets a monitor, and so
    // a work area.
    const HMONITOR monitor = MonitorFromWindow(ToHwnd(window), MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info))
        return LastError();
    workArea = {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
    return Status();
}

Status WindowSetRect(WindowHandle window, const WindowRect& rect) {
    // SetWindowPos takes a width and height, derived from the exclusive edges: left 0 and right
    // 1920 give width 1920. With SWP_NOZORDER the null insert-after handle is ignored.
    return SetWindowPos(ToHwnd(window), nullptr, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, SWP_NOZORDER | SWP_FRAMECHANGED)
               ? Status()
               : LastError();
}

}  // namespace platform
