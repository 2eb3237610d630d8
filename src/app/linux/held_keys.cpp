// The keys held as the game's window takes the keyboard's focus, on Wayland.
//
// A virtual keyboard (of an on-screen keyboard, a remote desktop, a key
// remapper) sends a keymap whose layout has no name. SDL 2.26 looks up the
// keys such a keyboard holds as the focus first arrives by the keymap's
// active layout, which the compositor only tells after the focus (so SDL
// passes XKB_LAYOUT_INVALID), and libxkbcommon 1.5 wraps that "layout -1"
// of a one-layout keymap to layout 1, one past the end of the key's
// layouts: the game died of SIGSEGV there. The game's own definition of the
// lookup comes before the library's, for SDL and every other caller in the
// game, and asks the library with a layout it has.
//
// An unknown layout is taken for the first one, as it is before the
// compositor names another. libxkbcommon 1.8.1 mends the wrap itself and
// counts a negative layout from the end, so that -1 is the last one: for
// the one-layout keymaps of virtual keyboards that is the same layout; with
// several, the first is the one a keyboard is in until the compositor says
// otherwise.
//
// Linked into the game itself (an executable's definitions are the ones the
// libraries get) and exported from it, on Linux only; held_key_test.sh
// checks that the libraries' calls reach it, which they do not where SDL
// looks the function up in libxkbcommon itself (an SDL built to load its
// Wayland libraries at run time). It can go once every Debian release the
// game supports has libxkbcommon 1.8.1 or later, or SDL 3 under
// sdl2-compat, which asks only for layouts that exist (docs/reliability.md).
#include <dlfcn.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>

namespace {

using KeySymsByLevel = int (*)(xkb_keymap*, xkb_keycode_t, xkb_layout_index_t, xkb_level_index_t,
                               const xkb_keysym_t**);

KeySymsByLevel library_lookup()
{
    static const auto lookup =
        reinterpret_cast<KeySymsByLevel>(dlsym(RTLD_NEXT, "xkb_keymap_key_get_syms_by_level"));
    return lookup;
}

}  // namespace

extern "C" int xkb_keymap_key_get_syms_by_level(xkb_keymap* keymap, xkb_keycode_t key,
                                                xkb_layout_index_t layout, xkb_level_index_t level,
                                                const xkb_keysym_t** syms_out)
{
    // Negative as a signed number, as libxkbcommon reads it: INVALID, or
    // garbage.
    if (static_cast<std::int32_t>(layout) < 0) {
        layout = 0;
    }
    const KeySymsByLevel lookup = library_lookup();
    if (lookup == nullptr || keymap == nullptr) {
        *syms_out = nullptr;
        return 0;
    }
    return lookup(keymap, key, layout, level, syms_out);
}
