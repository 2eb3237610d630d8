// The renderer question under wine, put to OpenGL: asked only by the probe's
// own program (skimwing-probe.exe, probe_program.cpp), which the
// game starts, since OpenGL stays loaded in the process that asks.
#pragma once

#include "renderer_probe.hpp"

namespace skimwing {

// Makes an OpenGL context on a hidden window and says what its renderer
// (GL_RENDERER) is.
GraphicsVerdict ask_wine_opengl();

}  // namespace skimwing
