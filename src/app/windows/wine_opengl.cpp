// The OpenGL question under wine (wine_opengl.hpp).
#include "wine_opengl.hpp"

#include "renderer_choice.hpp"

#include <windows.h>

namespace skimwing {

// Wine draws Direct3D with the host's OpenGL, and its DXGI names a stand-in
// card whatever that is ("NVIDIA GeForce GTX 470" on a machine with none),
// so there the question goes to OpenGL itself: GL_RENDERER of a context on
// a hidden window, as on Linux. OpenGL stays loaded in the process that
// asks (some 60 MB with a software rasteriser), so the probe's own program
// asks, never the game.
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

}  // namespace skimwing
