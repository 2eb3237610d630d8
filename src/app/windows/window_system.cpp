// The window system on Windows: the window's title, the keyboard and the
// monitor's size asked of Windows itself; GDI shows a window's pixels without any accelerated
// renderer.
#include "window_system.hpp"

#include "text.hpp"

#include <SDL_syswm.h>

#include <windows.h>

#include <cstring>
#include <iterator>

namespace skimwing {

std::uint32_t game_window_flags()
{
    return SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool caption_shown(SDL_Window* window, const char* caption)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WINDOWS) {
        return true;
    }
    wchar_t title[64] = {};
    GetWindowTextW(info.info.win.window, title, static_cast<int>(std::size(title)));
    return wide(caption) == title;
}

bool space_key_down(SDL_Window*)
{
    return (GetAsyncKeyState(VK_SPACE) & 0x8000) != 0;
}

bool read_screen_bounds(SDL_Window* window, SDL_Rect& bounds)
{
    // Windows resizes a full-screen window with its monitor only sometimes
    // (wine not at all), and SDL keeps the monitor's size from its start:
    // Windows is asked for the monitor's rectangle now.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WINDOWS) {
        return false;
    }
    HMONITOR monitor = MonitorFromWindow(info.info.win.window, MONITOR_DEFAULTTONEAREST);
    MONITORINFO monitor_info{};
    monitor_info.cbSize = sizeof monitor_info;
    if (monitor == nullptr || GetMonitorInfoW(monitor, &monitor_info) == 0) {
        return false;
    }
    const RECT& area = monitor_info.rcMonitor;
    bounds = {area.left, area.top, area.right - area.left, area.bottom - area.top};
    return true;
}

// SDL hides a window before destroying it, and wine, for a full-screen
// window, then waits up to 2 s for a window manager's word that it is gone,
// which without a window manager never comes. Windows takes the window
// away itself at the process's end.
bool window_closes_with_process()
{
    return true;
}

}  // namespace skimwing
