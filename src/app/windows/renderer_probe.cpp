// The renderer probe on Windows: the graphics adapter asked through DXGI
// whether it is a software one, in the game itself, since describing the
// adapter loads no driver. Under wine, whose DXGI names a stand-in card,
// OpenGL is asked instead, by a child process: the probe's own small
// program beside the game's (skimwing-probe.exe), which answers with its
// exit status, since OpenGL stays loaded in the process that asks; and
// only where the host has a device that could run OpenGL on a graphics
// processor at all, since that child costs the game's start-up some 400 ms.
#include "renderer_probe.hpp"

#include "renderer_choice.hpp"
#include "test_seam.hpp"
#include "text.hpp"
#include "wine_host.hpp"

#include <windows.h>

#include <dxgi.h>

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

// Under wine, the program that asks OpenGL (probe_program.cpp).
constexpr const wchar_t* PROBE_PROGRAM = L"skimwing-probe.exe";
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

// The renderer probe's program, beside the game's own in its folder.
std::wstring probe_program_path()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);  // cut short: try a longer buffer
    }
    path.resize(path.find_last_of(L'\\') + 1);
    return path + PROBE_PROGRAM;
}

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
    if (probe == nullptr || test_asks_for_renderer(probe->answer)) {
        return probe;
    }
    if (!under_wine()) {
        // Describing the adapter loads no driver: asked in the game itself.
        probe->answer = ask_dxgi();
        return probe;
    }
    if (!wine_host_has_graphics_device(test_device_folder())) {
        // Wine's OpenGL is the host's, which can only be a software
        // rasteriser there: nothing to ask.
        probe->answer = GraphicsVerdict::software_gl;
        return probe;
    }
    const std::wstring program = probe_program_path();
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!program.empty() && CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE,
                                           0, nullptr, nullptr, &startup, &process)) {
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
