// What wine tells a Windows program of the Linux host it runs on. Asked by
// the renderer probe under wine (renderer_probe.cpp), whose DXGI
// names a stand-in card whatever the host has.
#pragma once

namespace skimwing {

// Whether the host's DEVICE_FOLDER (a Unix path, /dev but in tests) holds a
// device that could run OpenGL on a graphics processor: a DRM node
// (dri/renderD*, dri/card*) or NVIDIA's own (nvidia0), the same question the
// Linux build asks. True where wine cannot say, so that OpenGL is asked.
bool wine_host_has_graphics_device(const char* device_folder);

}  // namespace skimwing
