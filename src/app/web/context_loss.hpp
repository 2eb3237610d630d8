// The page's WebGL context, which the browser may take away at any moment
// (under the graphics processor's memory pressure, at a driver's reset, at
// some phones' tab switches) and give back later, empty: every texture and
// the renderer's own state are gone with it. The page keeps the right to
// have it back (index.html), and the game then makes its renderer and
// everything that lived on it anew; when none comes back within
// CONTEXT_RETURN_SECONDS it goes on with SDL's software renderer, on a
// fresh canvas (one that had WebGL can have nothing else).
#pragma once

#include "game_frame.hpp"

namespace skimwing {

inline constexpr int CONTEXT_RETURN_SECONDS = 3;

// Called at every animation frame, before anything of the game. Returns
// true while the context is lost and the frame has nothing to draw on; the
// game then holds, as while nobody looks. Where the context came back, or
// will not, makes the renderer, its picture, the images and the text lines
// anew first. A failure there ends nothing: the game holds on.
bool hold_for_lost_context(Game& game);

}  // namespace skimwing
