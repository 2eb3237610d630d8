// The renderer probe on Windows: the graphics adapter asked through DXGI
// whether it is a software one, in the game itself, since describing the
// adapter loads no driver. Under wine, whose DXGI names a stand-in card,
// OpenGL is asked instead, by a child process: the game's own program
// started again with PROBE_ARGUMENT, which answers with its exit status;
// and only where the host has a device that could run OpenGL on a graphics
// processor at all, since that child costs the game's start-up some 400 ms.
#include "renderer_probe.hpp"

#include "renderer_choice.hpp"
#include "text_windows.hpp"
#include "wine_host.hpp"

#include <windows.h>

#include <dxgi.h>

#include <cstdlib>
#include <cwchar>
#include <new>
#include <string>

namespace skimwing {

// The child process while it runs (nullptr once it is closed or where
// there is none), and the verdict asked in the game itself where there is
// no child.
struct RendererProbe {
    HANDLE child = nullptr;
    GraphicsVerdict answer = GraphicsVerdict::no_acceleration;
};

namespace {

// Microsoft's software rasteriser, which Direct3D runs on where no graphics
// driver is installed: "Microsoft Basic Render Driver".
constexpr UINT SOFTWARE_VENDOR = 0x1414;
constexpr UINT BASIC_RENDER_DRIVER = 0x008c;

// What makes the game's program its own renderer probe.
constexpr const wchar_t* PROBE_ARGUMENT = L"--skimwing-renderer-probe";
// Long enough for a graphics driver's first start, short enough that a hung
// driver does not stop the game from starting.
constexpr DWORD PROBE_TIMEOUT_MS = 5000;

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

// Where the host's device nodes are; the tests point it at a folder of
// their own, as on Linux.
const char* host_device_folder()
{
    const char* folder = std::getenv("SKIMWING_DEVICE_FOLDER");
    return folder != nullptr && *folder != '\0' ? folder : "/dev";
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

// Ends the child, if any, and closes its handle.
void end_child(RendererProbe& probe)
{
    if (probe.child != nullptr) {
        TerminateProcess(probe.child, 0);  // harmless when it has already exited
        WaitForSingleObject(probe.child, PROBE_TIMEOUT_MS);
        CloseHandle(probe.child);
        probe.child = nullptr;
    }
}

}  // namespace

RendererProbe* start_renderer_probe()
{
    auto* probe = new (std::nothrow) RendererProbe;
    if (probe == nullptr) {
        return nullptr;
    }
    if (!under_wine()) {
        // Describing the adapter loads no driver: asked in the game itself.
        probe->answer = ask_dxgi();
        return probe;
    }
    if (!wine_host_has_graphics_device(host_device_folder())) {
        // Wine's OpenGL is the host's, which can only be a software
        // rasteriser there: nothing to ask.
        probe->answer = GraphicsVerdict::software_gl;
        return probe;
    }
    std::wstring command = L"\"" + program_path() + L"\" " + PROBE_ARGUMENT;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process)) {
        CloseHandle(process.hThread);
        probe->child = process.hProcess;
    }
    return probe;
}

GraphicsVerdict await_renderer_probe(RendererProbe* probe)
{
    if (probe == nullptr) {
        return GraphicsVerdict::no_acceleration;
    }
    // A child that gives no answer in time, or crashes, leaves
    // no_acceleration.
    GraphicsVerdict answer = probe->answer;
    if (probe->child != nullptr) {
        DWORD code = 0;
        if (WaitForSingleObject(probe->child, PROBE_TIMEOUT_MS) == WAIT_OBJECT_0 &&
            GetExitCodeProcess(probe->child, &code)) {
            answer = known_verdict(static_cast<long>(code));
        }
    }
    end_child(*probe);
    return answer;
}

bool reap_renderer_probe(RendererProbe* probe)
{
    return probe == nullptr || probe->child == nullptr;  // await_renderer_probe closed it
}

void stop_renderer_probe(RendererProbe*& probe)
{
    if (probe != nullptr) {
        end_child(*probe);
        delete probe;
        probe = nullptr;
    }
}

}  // namespace skimwing
