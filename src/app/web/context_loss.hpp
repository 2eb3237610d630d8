// The page's WebGL context, which may come late (the game draws its first
// frames with SDL's software renderer until the page has found out what
// WebGL runs on), and which the browser may take away at any moment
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

// Whether the page's answer to what WebGL runs on came after start-up, and
// says a graphics processor: true once, then never again. Start-up took
// SDL's software renderer while it had no answer (renderer_probe.cpp).
bool webgl_answered_late();

// Called at every animation frame, after hold_for_lost_context: where
// webgl_answered_late, moves the game to WebGL on a fresh canvas (back to
// the software renderer on another where WebGL cannot be made after all),
// its images and text lines made anew, and returns true; the caller paints
// the frame in this same animation frame, so that the new canvas is never
// seen blank.
bool take_late_webgl(Game& game);

}  // namespace skimwing
