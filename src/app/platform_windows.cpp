// The platform on Windows: the performance counter for the clock, a
// high-resolution waitable timer for the wait to the next frame, files
// opened through the wide-character API (so that a folder such as
// C:\Users\Zoë\Spiele works), the graphics adapter asked through DXGI
// whether it is a software one (under wine, OpenGL asked by a child
// process), and a start-up failure shown in a message box, since a program
// without a console has nowhere else to say it.
#include "platform.hpp"

#include "display.hpp"
#include "pacing.hpp"
#include "renderer_choice.hpp"

#include <SDL_syswm.h>

#include <windows.h>

#include <dxgi.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <string>

namespace skimwing {

namespace {

constexpr Nanoseconds NANOSECONDS_PER_SECOND = 1'000'000'000;
constexpr Nanoseconds NANOSECONDS_PER_TICK = 100;  // the unit of a timer's due time

// Microsoft's software rasteriser, which Direct3D runs on where no graphics
// driver is installed: "Microsoft Basic Render Driver".
constexpr UINT SOFTWARE_VENDOR = 0x1414;
constexpr UINT BASIC_RENDER_DRIVER = 0x008c;

// What makes the game's program its own renderer probe.
constexpr const wchar_t* PROBE_ARGUMENT = L"--skimwing-renderer-probe";
// Long enough for a graphics driver's first start, short enough that a hung
// driver does not stop the game from starting.
constexpr DWORD PROBE_TIMEOUT_MS = 5000;

// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION (Windows 10 1803 and later), which
// the mingw-w64 headers of Debian 12 lack. An older system refuses it, and
// the wait falls back to an ordinary timer.
constexpr DWORD HIGH_RESOLUTION_TIMER = 0x00000002;

std::wstring wide(const std::string& utf8)
{
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                           static_cast<int>(utf8.size()), nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                        text.data(), length);
    return text;
}

std::string utf8(const wchar_t* text)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) {
        return {};
    }
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), length, nullptr, nullptr);
    bytes.pop_back();  // the closing zero
    return bytes;
}

// The reason for a failed file operation, in the same words as on Linux
// where there are the same words.
std::string file_error(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        return std::strerror(ENOENT);
    case ERROR_ACCESS_DENIED:
        return std::strerror(EACCES);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "the file is in use by another program";
    default:
        break;
    }
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = length > 0 ? utf8(text) : "";
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == '.' || reason.back() == ' ')) {
        reason.pop_back();
    }
    return reason.empty() ? "Windows error " + std::to_string(error) : reason;
}

// Why an opened file cannot be one of the game's files; empty when it can.
std::string refusal(HANDLE file, LARGE_INTEGER& size)
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information)) {
        return "not a regular file";  // a pipe, a console, a device such as NUL
    }
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::strerror(EISDIR);
    }
    size.HighPart = static_cast<LONG>(information.nFileSizeHigh);
    size.LowPart = information.nFileSizeLow;
    if (size.QuadPart > MAX_FILE_BYTES) {
        return "the file is larger than " + std::to_string(MAX_FILE_BYTES >> 20) + " MB";
    }
    return {};
}

bool read_all(HANDLE file, std::size_t size, Bytes& bytes, std::string& reason)
{
    bytes.resize(size);
    std::size_t got = 0;
    while (got < size) {
        DWORD n = 0;
        if (!ReadFile(file, bytes.data() + got, static_cast<DWORD>(size - got), &n, nullptr)) {
            reason = file_error(GetLastError());
            return false;
        }
        if (n == 0) {
            break;  // shrank since it was measured: keep what is there
        }
        got += n;
    }
    bytes.resize(got);
    return true;
}

// Whether Direct3D would draw on a software rasteriser, asked of the first
// adapter, which is the one SDL's Direct3D renderer takes: Microsoft's
// Basic Render Driver (a machine without a graphics driver, a remote
// session) says so in its flags. DXGI only describes the adapter: no
// device is made, so no driver is started.
GraphicsVerdict ask_dxgi()
{
    HMODULE dxgi = LoadLibraryW(L"dxgi.dll");
    if (dxgi == nullptr) {
        return GraphicsVerdict::no_acceleration;
    }
    using CreateFactory = HRESULT(WINAPI*)(REFIID, void**);
    // Through the generic function type, as GetProcAddress's results go.
    const auto create_factory = reinterpret_cast<CreateFactory>(
        reinterpret_cast<void (*)()>(GetProcAddress(dxgi, "CreateDXGIFactory1")));
    GraphicsVerdict verdict = GraphicsVerdict::no_acceleration;
    IDXGIFactory1* factory = nullptr;
    if (create_factory != nullptr &&
        SUCCEEDED(create_factory(__uuidof(IDXGIFactory1), reinterpret_cast<void**>(&factory)))) {
        IDXGIAdapter1* adapter = nullptr;
        DXGI_ADAPTER_DESC1 description{};
        if (SUCCEEDED(factory->EnumAdapters1(0, &adapter)) &&
            SUCCEEDED(adapter->GetDesc1(&description))) {
            const bool software = (description.Flags & DXGI_ADAPTER_FLAG_SOFTWARE) != 0 ||
                                  (description.VendorId == SOFTWARE_VENDOR &&
                                   description.DeviceId == BASIC_RENDER_DRIVER) ||
                                  names_software_rasteriser(utf8(description.Description).c_str());
            verdict = software ? GraphicsVerdict::software_gl : GraphicsVerdict::real_gpu;
        }
        if (adapter != nullptr) {
            adapter->Release();
        }
        factory->Release();
    }
    FreeLibrary(dxgi);
    return verdict;
}

bool under_wine()
{
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Wine draws Direct3D with the host's OpenGL, and its DXGI names a stand-in
// card whatever that is ("NVIDIA GeForce GTX 470" on a machine with none),
// so there the question goes to OpenGL itself: GL_RENDERER of a context on
// a hidden window, as on Linux. OpenGL stays loaded in the process that
// asks (some 60 MB with a software rasteriser), so a child process asks.
GraphicsVerdict ask_wine_opengl()
{
    GraphicsVerdict verdict = GraphicsVerdict::no_acceleration;
    HMODULE opengl = LoadLibraryW(L"opengl32.dll");
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    HDC device = window != nullptr ? GetDC(window) : nullptr;
    if (opengl != nullptr && device != nullptr) {
        using CreateContext = HGLRC(WINAPI*)(HDC);
        using MakeCurrent = BOOL(WINAPI*)(HDC, HGLRC);
        using DeleteContext = BOOL(WINAPI*)(HGLRC);
        using GetString = const unsigned char*(WINAPI*)(unsigned);
        const auto find = [opengl](const char* name) {
            return reinterpret_cast<void (*)()>(GetProcAddress(opengl, name));
        };
        const auto create_context = reinterpret_cast<CreateContext>(find("wglCreateContext"));
        const auto make_current = reinterpret_cast<MakeCurrent>(find("wglMakeCurrent"));
        const auto delete_context = reinterpret_cast<DeleteContext>(find("wglDeleteContext"));
        const auto get_string = reinterpret_cast<GetString>(find("glGetString"));
        PIXELFORMATDESCRIPTOR format{};
        format.nSize = sizeof format;
        format.nVersion = 1;
        format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        format.iPixelType = PFD_TYPE_RGBA;
        format.cColorBits = 24;
        const int chosen = ChoosePixelFormat(device, &format);
        HGLRC context = nullptr;
        if (create_context != nullptr && make_current != nullptr && delete_context != nullptr &&
            get_string != nullptr && chosen != 0 && SetPixelFormat(device, chosen, &format) &&
            (context = create_context(device)) != nullptr && make_current(device, context)) {
            constexpr unsigned GL_RENDERER = 0x1F01;
            const auto* name = reinterpret_cast<const char*>(get_string(GL_RENDERER));
            verdict = names_software_rasteriser(name) ? GraphicsVerdict::software_gl
                                                      : GraphicsVerdict::real_gpu;
            make_current(nullptr, nullptr);
        }
        if (context != nullptr) {
            delete_context(context);
        }
    }
    if (device != nullptr) {
        ReleaseDC(window, device);
    }
    if (window != nullptr) {
        DestroyWindow(window);
    }
    if (opengl != nullptr) {
        FreeLibrary(opengl);
    }
    return verdict;
}

// The full path of the game's program, for starting it again.
std::wstring program_path()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0 || length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);  // cut short: try a longer buffer
    }
}

bool ends_with(const wchar_t* text, const wchar_t* end)
{
    const std::size_t text_length = std::wcslen(text);
    const std::size_t end_length = std::wcslen(end);
    return text_length >= end_length && std::wcscmp(text + text_length - end_length, end) == 0;
}

// The renderer probe's child process, the game's own program started again
// with PROBE_ARGUMENT, answers as its static objects are made, before main,
// and exits with the verdict as its status.
[[maybe_unused]] const bool probe_child_answered = [] {
    if (ends_with(GetCommandLineW(), PROBE_ARGUMENT)) {
        ExitProcess(static_cast<UINT>(ask_wine_opengl()));
    }
    return false;
}();

// The child's process handle, kept in the probe's int: 64-bit Windows keeps
// kernel handles within 32 bits, so that 32-bit programs can share them.
HANDLE process_handle(const RendererProbe& probe)
{
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(probe.child));
}

// The timer the frames wait on, made at the first wait.
HANDLE frame_timer()
{
    static const HANDLE timer = [] {
        HANDLE made =
            CreateWaitableTimerExW(nullptr, nullptr, HIGH_RESOLUTION_TIMER, TIMER_ALL_ACCESS);
        if (made == nullptr) {
            // An ordinary timer keeps to the system's timer period, which
            // SDL sets to 1 ms while it runs.
            made = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        }
        return made;
    }();
    return timer;
}

// Waits about `span`, on the timer where there is one, in whole
// milliseconds rounded up where there is not.
void wait_for(Nanoseconds span)
{
    HANDLE timer = frame_timer();
    LARGE_INTEGER due{};
    due.QuadPart = -((span + NANOSECONDS_PER_TICK - 1) / NANOSECONDS_PER_TICK);  // relative
    if (timer != nullptr && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
        WaitForSingleObject(timer, INFINITE);
        return;
    }
    Sleep(static_cast<DWORD>((span + 999'999) / 1'000'000));
}

}  // namespace

Nanoseconds monotonic_now()
{
    static const LONGLONG frequency = [] {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);  // never fails since Windows XP
        return f.QuadPart;
    }();
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    // In two parts, so that a counter running for weeks cannot overflow.
    const LONGLONG seconds = count.QuadPart / frequency;
    const LONGLONG rest = count.QuadPart % frequency;
    return seconds * NANOSECONDS_PER_SECOND + rest * NANOSECONDS_PER_SECOND / frequency;
}

void sleep_until(Nanoseconds moment)
{
    // A timer can fire a little before the counter reaches the moment (the
    // two clocks tick apart), and a millisecond sleep wakes early by design:
    // each such short wake waits again for what is left, which is a few
    // microseconds more of sleep.
    for (Nanoseconds now = monotonic_now(); now < moment; now = monotonic_now()) {
        wait_for(moment - now);
    }
}

bool read_file(const char* path, Bytes& bytes, std::string& reason)
{
    // Relative to the working folder, which Explorer sets to the program's
    // own when the game is double-clicked.
    const std::wstring name = wide(path);
    if (name.empty()) {
        reason = *path == '\0' ? std::strerror(ENOENT) : "the file name is not valid UTF-8";
        return false;
    }
    // Backup semantics lets a folder be opened, so it can be told apart;
    // opening never blocks, whatever the name stands for.
    HANDLE file =
        CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        reason = file_error(GetLastError());
        return false;
    }
    LARGE_INTEGER size{};
    reason = refusal(file, size);
    const bool ok =
        reason.empty() && read_all(file, static_cast<std::size_t>(size.QuadPart), bytes, reason);
    CloseHandle(file);
    return ok;
}

RendererProbe start_renderer_probe()
{
    if (!under_wine()) {
        // Describing the adapter loads no driver: asked in the game itself.
        return {-1, static_cast<int>(ask_dxgi())};
    }
    std::wstring command = L"\"" + program_path() + L"\" " + PROBE_ARGUMENT;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return {};
    }
    CloseHandle(process.hThread);
    return {static_cast<int>(reinterpret_cast<std::intptr_t>(process.hProcess)), -1};
}

GraphicsVerdict await_renderer_probe(RendererProbe& probe)
{
    int answer = probe.answer;
    if (probe.child != -1) {
        HANDLE child = process_handle(probe);
        DWORD code = 0;
        if (WaitForSingleObject(child, PROBE_TIMEOUT_MS) == WAIT_OBJECT_0 &&
            GetExitCodeProcess(child, &code)) {
            answer = static_cast<int>(code);
        }
    }
    stop_renderer_probe(probe);
    switch (static_cast<GraphicsVerdict>(answer)) {
    case GraphicsVerdict::real_gpu:
    case GraphicsVerdict::software_gl:
        return static_cast<GraphicsVerdict>(answer);
    default:
        return GraphicsVerdict::no_acceleration;  // no answer, or the child crashed
    }
}

void stop_renderer_probe(RendererProbe& probe)
{
    if (probe.child != -1) {
        HANDLE child = process_handle(probe);
        TerminateProcess(child, 0);  // harmless when it has already exited
        WaitForSingleObject(child, PROBE_TIMEOUT_MS);
        CloseHandle(child);
    }
    probe = RendererProbe{};
}

bool reap_renderer_probe(RendererProbe& probe)
{
    return probe.child == -1;  // stop_renderer_probe has closed it already
}

bool read_screen_bounds(SDL_Window*, SDL_Rect&)
{
    return false;  // Windows keeps a full-screen window on its monitor itself
}

// A crash inside SDL's start-up ends the game with Windows' own report here.
void begin_crash_guard(const std::string&) {}
void end_crash_guard() {}

void wait_to_present()
{
    wait_for_earliest_present();
}

std::uint32_t game_window_flags()
{
    return SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void report_startup_error(const std::string& message)
{
    std::fprintf(stderr, "skimwing: %s\n", message.c_str());
    std::fflush(stderr);
    const std::wstring text = wide("Skimwing cannot start:\n\n" + message);
    MessageBoxW(nullptr, text.empty() ? L"Skimwing cannot start." : text.c_str(),
                wide(CAPTION).c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

// The game opens its files as handles, never as C descriptors, so a closed
// standard stream cannot lend its number to one of them; and a program of
// the GUI subsystem starts with none open anyway.
bool open_standard_streams()
{
    return true;
}

std::string exhausted_resource()
{
    return memory_shortage();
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

void run_frames(FrameFunction run_frame, void* game)
{
    run_paced_frames(run_frame, game);
}

}  // namespace skimwing
