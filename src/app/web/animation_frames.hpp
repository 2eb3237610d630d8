// The browser's animation frames the page's frame driver (web/frames.cpp)
// has been called for so far, game frame or not: what the page's test seam
// tells the browser test.
#pragma once

namespace skimwing {

int animation_frames_run();

}  // namespace skimwing
