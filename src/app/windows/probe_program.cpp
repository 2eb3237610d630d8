// skimwing-probe.exe, the renderer probe's program beside the game's under
// wine (renderer_probe.cpp): asks OpenGL what it runs on and ends
// with the answer, a GraphicsVerdict, as its exit status. It opens no
// window of its own that a player would see, and takes no argument.
#include "wine_opengl.hpp"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return static_cast<int>(skimwing::ask_wine_opengl());
}
