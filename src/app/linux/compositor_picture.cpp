// The picture handed to a Wayland compositor to scale
// (compositor_picture.hpp). Natively on Wayland the window has no
// framebuffer of its own, and scaling the 1000 x 550 picture to the screen
// in the window's renderer costs most of a frame on a software rasteriser
// (some 8 of 10 ms a frame at 1920 x 1080, 26 of 29 at 3840 x 2160, on two
// processors). A compositor that offers viewports (wp_viewporter) scales a
// surface itself, as it composes the screen anyway: the picture goes to it
// as it is, in shared memory, on a surface of its own above the window's
// (a subsurface), told the letterboxed place and size it is to fill. The
// window's own surface, under it, only shows the black bars, drawn by its
// renderer when they change.
//
// Everything here is made on an event queue of the game's own on SDL's
// connection, so that none of SDL's events are handled here: SDL's event
// loop reads the socket and queues the compositor's answers (the buffers
// it is done with) for this queue, which each show takes in without
// waiting. Where the compositor lacks any part of it, the game keeps its
// other way to the screen (../renderer_choice.cpp).
#include "compositor_picture.hpp"

#include "game/settings.hpp"
#include "test_seam.hpp"

#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace skimwing {

namespace {

// The viewporter protocol's two interfaces, as its XML describes them (a
// generator would write these same tables; only these few are needed).
extern const wl_interface VIEWPORT_INTERFACE;
const wl_interface* VIEWPORTER_TYPES[] = {
    nullptr, nullptr, nullptr, nullptr, &VIEWPORT_INTERFACE, &wl_surface_interface};
const wl_message VIEWPORTER_REQUESTS[] = {
    {"destroy", "", VIEWPORTER_TYPES},
    {"get_viewport", "no", VIEWPORTER_TYPES + 4},
};
const wl_message VIEWPORT_REQUESTS[] = {
    {"destroy", "", VIEWPORTER_TYPES},
    {"set_source", "ffff", VIEWPORTER_TYPES},
    {"set_destination", "ii", VIEWPORTER_TYPES},
};
const wl_interface VIEWPORTER_INTERFACE = {"wp_viewporter", 1, 2, VIEWPORTER_REQUESTS, 0, nullptr};
const wl_interface VIEWPORT_INTERFACE = {"wp_viewport", 1, 3, VIEWPORT_REQUESTS, 0, nullptr};
// The requests' numbers: their places in the tables above.
constexpr std::uint32_t VIEWPORTER_DESTROY = 0;
constexpr std::uint32_t VIEWPORTER_GET_VIEWPORT = 1;
constexpr std::uint32_t VIEWPORT_DESTROY = 0;
constexpr std::uint32_t VIEWPORT_SET_DESTINATION = 2;

// Three buffers: one the compositor shows, one it may still read, one to
// draw into.
constexpr int BUFFERS = 3;
constexpr int STRIDE = WIDTH * 4;
constexpr std::size_t BUFFER_BYTES = static_cast<std::size_t>(STRIDE) * HEIGHT;

}  // namespace

struct CompositorPicture {
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;
    wl_compositor* compositor = nullptr;
    wl_subcompositor* subcompositor = nullptr;
    wl_shm* shm = nullptr;
    wl_proxy* viewporter = nullptr;
    wl_surface* surface = nullptr;
    wl_subsurface* subsurface = nullptr;
    wl_proxy* viewport = nullptr;
    void* memory = nullptr;
    struct Buffer {
        wl_buffer* buffer = nullptr;
        unsigned char* pixels = nullptr;
        bool busy = false;  // attached, and not yet released by the compositor
    };
    std::array<Buffer, BUFFERS> buffers{};
    SDL_Rect place{0, 0, 0, 0};  // where the picture now lies in the window
};

namespace {

void note_global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                 std::uint32_t version)
{
    auto& picture = *static_cast<CompositorPicture*>(data);
    // damage_buffer needs the compositor's fourth version.
    if (std::strcmp(interface, wl_compositor_interface.name) == 0 && version >= 4) {
        picture.compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    } else if (std::strcmp(interface, wl_subcompositor_interface.name) == 0) {
        picture.subcompositor = static_cast<wl_subcompositor*>(
            wl_registry_bind(registry, name, &wl_subcompositor_interface, 1));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        picture.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, VIEWPORTER_INTERFACE.name) == 0) {
        picture.viewporter =
            static_cast<wl_proxy*>(wl_registry_bind(registry, name, &VIEWPORTER_INTERFACE, 1));
    }
}

void forget_global(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener REGISTRY_LISTENER = {note_global, forget_global};

void note_release(void* data, wl_buffer*)
{
    static_cast<CompositorPicture::Buffer*>(data)->busy = false;
}

constexpr wl_buffer_listener BUFFER_LISTENER = {note_release};

// The compositor's globals the picture needs, bound on the picture's queue.
bool bind_globals(CompositorPicture& picture)
{
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(picture.display));
    if (wrapper == nullptr) {
        return false;
    }
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), picture.queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    if (registry == nullptr) {
        return false;
    }
    wl_registry_add_listener(registry, &REGISTRY_LISTENER, &picture);
    const bool answered = wl_display_roundtrip_queue(picture.display, picture.queue) >= 0;
    wl_registry_destroy(registry);
    return answered && picture.compositor != nullptr && picture.subcompositor != nullptr &&
           picture.shm != nullptr && picture.viewporter != nullptr;
}

// The buffers, in one piece of shared memory.
bool make_buffers(CompositorPicture& picture)
{
    const int fd = memfd_create("skimwing-picture", MFD_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const std::size_t bytes = BUFFER_BYTES * BUFFERS;
    void* memory = MAP_FAILED;
    if (ftruncate(fd, static_cast<off_t>(bytes)) == 0) {
        memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    wl_shm_pool* pool = memory == MAP_FAILED
                            ? nullptr
                            : wl_shm_create_pool(picture.shm, fd, static_cast<std::int32_t>(bytes));
    close(fd);
    if (memory != MAP_FAILED) {
        picture.memory = memory;
    }
    if (pool == nullptr) {
        return false;
    }
    for (int i = 0; i < BUFFERS; ++i) {
        auto& buffer = picture.buffers[static_cast<std::size_t>(i)];
        const auto offset = static_cast<std::int32_t>(BUFFER_BYTES) * i;
        buffer.pixels = static_cast<unsigned char*>(memory) + offset;
        buffer.buffer =
            wl_shm_pool_create_buffer(pool, offset, WIDTH, HEIGHT, STRIDE, WL_SHM_FORMAT_XRGB8888);
        if (buffer.buffer != nullptr) {
            wl_buffer_add_listener(buffer.buffer, &BUFFER_LISTENER, &buffer);
        }
    }
    wl_shm_pool_destroy(pool);
    return picture.buffers.back().buffer != nullptr;
}

// The picture's surface above the window's, taking no input (the pointer
// and the keys stay the window's), its commits shown at once rather than
// with the window's.
bool make_surface(CompositorPicture& picture, wl_surface* window_surface)
{
    picture.surface = wl_compositor_create_surface(picture.compositor);
    if (picture.surface == nullptr) {
        return false;
    }
    picture.subsurface =
        wl_subcompositor_get_subsurface(picture.subcompositor, picture.surface, window_surface);
    picture.viewport = wl_proxy_marshal_flags(
        picture.viewporter, VIEWPORTER_GET_VIEWPORT, &VIEWPORT_INTERFACE,
        wl_proxy_get_version(picture.viewporter), 0, nullptr, picture.surface);
    wl_region* nowhere = wl_compositor_create_region(picture.compositor);
    if (picture.subsurface == nullptr || picture.viewport == nullptr || nowhere == nullptr) {
        return false;
    }
    wl_surface_set_input_region(picture.surface, nowhere);
    wl_region_destroy(nowhere);
    wl_subsurface_set_desync(picture.subsurface);
    return true;
}

// Where the WIDTH x HEIGHT picture lies in a window of w x h: scaled alike
// both ways to fill it in one direction, centred in the other, as SDL's
// logical size lays it out (SDL_RenderSetLogicalSize), so that the picture
// falls on the same pixels as where the game draws the scaled picture
// itself.
SDL_Rect letterbox(int w, int h)
{
    const float want = static_cast<float>(WIDTH) / HEIGHT;
    const float have = static_cast<float>(w) / static_cast<float>(h);
    if (std::fabs(want - have) < 0.0001F) {
        return {0, 0, w, h};
    }
    if (want > have) {
        const float scale = static_cast<float>(w) / WIDTH;
        const int fill = static_cast<int>(std::floor(HEIGHT * scale));
        return {0, (h - fill) / 2, w, fill};
    }
    const float scale = static_cast<float>(h) / HEIGHT;
    const int fill = static_cast<int>(std::floor(WIDTH * scale));
    return {(w - fill) / 2, 0, fill, h};
}

}  // namespace

CompositorPicture* open_compositor_picture(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (test_scales_in_window() || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_WAYLAND || info.info.wl.display == nullptr ||
        info.info.wl.surface == nullptr) {
        return nullptr;
    }
    auto* picture = new CompositorPicture;
    picture->display = info.info.wl.display;
    picture->queue = wl_display_create_queue(picture->display);
    if (picture->queue == nullptr || !bind_globals(*picture) || !make_buffers(*picture) ||
        !make_surface(*picture, info.info.wl.surface)) {
        close_compositor_picture(picture);
        return nullptr;
    }
    return picture;
}

bool show_compositor_picture(CompositorPicture* picture, const SDL_Surface* pixels, int window_w,
                             int window_h)
{
    // The buffers the compositor is done with, as SDL's event loop queued
    // its word for them.
    wl_display_dispatch_queue_pending(picture->display, picture->queue);
    CompositorPicture::Buffer* free = nullptr;
    for (auto& buffer : picture->buffers) {
        if (!buffer.busy) {
            free = &buffer;
            break;
        }
    }
    const SDL_Rect place = letterbox(window_w, window_h);
    if (place.w != picture->place.w || place.h != picture->place.h || place.x != picture->place.x ||
        place.y != picture->place.y) {
        // The place takes effect with the window's next commit: the bars.
        wl_subsurface_set_position(picture->subsurface, place.x, place.y);
        wl_proxy_marshal_flags(picture->viewport, VIEWPORT_SET_DESTINATION, nullptr,
                               wl_proxy_get_version(picture->viewport), 0, place.w, place.h);
        picture->place = place;
    }
    if (free == nullptr) {
        // A compositor slower than the game: this frame is left out.
        wl_surface_commit(picture->surface);
        return false;
    }
    const auto* rows = static_cast<const unsigned char*>(pixels->pixels);
    for (int y = 0; y < HEIGHT; ++y) {
        std::memcpy(free->pixels + static_cast<std::ptrdiff_t>(y) * STRIDE,
                    rows + static_cast<std::ptrdiff_t>(y) * pixels->pitch, STRIDE);
    }
    wl_surface_attach(picture->surface, free->buffer, 0, 0);
    wl_surface_damage_buffer(picture->surface, 0, 0, WIDTH, HEIGHT);
    wl_surface_commit(picture->surface);
    free->busy = true;
    wl_display_flush(picture->display);
    return true;
}

void close_compositor_picture(CompositorPicture* picture)
{
    if (picture == nullptr) {
        return;
    }
    if (picture->viewport != nullptr) {
        wl_proxy_marshal_flags(picture->viewport, VIEWPORT_DESTROY, nullptr,
                               wl_proxy_get_version(picture->viewport), WL_MARSHAL_FLAG_DESTROY);
    }
    if (picture->subsurface != nullptr) {
        wl_subsurface_destroy(picture->subsurface);
    }
    if (picture->surface != nullptr) {
        wl_surface_destroy(picture->surface);
    }
    for (auto& buffer : picture->buffers) {
        if (buffer.buffer != nullptr) {
            wl_buffer_destroy(buffer.buffer);
        }
    }
    if (picture->memory != nullptr) {
        munmap(picture->memory, BUFFER_BYTES * BUFFERS);
    }
    if (picture->viewporter != nullptr) {
        wl_proxy_marshal_flags(picture->viewporter, VIEWPORTER_DESTROY, nullptr,
                               wl_proxy_get_version(picture->viewporter), WL_MARSHAL_FLAG_DESTROY);
    }
    if (picture->shm != nullptr) {
        wl_shm_destroy(picture->shm);
    }
    if (picture->subcompositor != nullptr) {
        wl_subcompositor_destroy(picture->subcompositor);
    }
    if (picture->compositor != nullptr) {
        wl_compositor_destroy(picture->compositor);
    }
    if (picture->display != nullptr && picture->queue != nullptr) {
        wl_display_flush(picture->display);
        wl_event_queue_destroy(picture->queue);
    }
    delete picture;
}

}  // namespace skimwing
