#include "context_loss.hpp"

#include "game/settings.hpp"

#include <emscripten.h>

#include <string>

namespace skimwing {

namespace {

// What index.html says of the context: Module.webglContext.
enum PageContext { CONTEXT_HELD = 0, CONTEXT_LOST = 1, CONTEXT_BACK = 2, CONTEXT_GONE = 3 };

// clang-format off
EM_JS(int, page_context, (), {
    return Module.webglContext | 0;
});

EM_JS(void, take_context_news, (), {
    Module.webglContext = 0;
});

// The canvas, replaced by a copy of it without any context: one that had
// WebGL can have no 2D context for SDL's software renderer, and one that
// had a 2D context no WebGL.
EM_JS(void, replace_canvas, (), {
    const fresh = Module.canvas.cloneNode(false);
    Module.canvas.replaceWith(fresh);
    Module.canvas = fresh;
    fresh.focus();
});
// clang-format on

bool make_renderer_anew(Game& game, bool software)
{
    free_drawing(game);
    // The software renderer into the canvas's own 2D framebuffer, as at
    // start-up.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, software ? "0" : "1");
    SDL_Renderer* renderer = SDL_CreateRenderer(
        game.screen.window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) {
        return false;
    }
    game.screen.renderer = renderer;
    game.screen.renderer_path = software ? RendererPath::software : RendererPath::accelerated;
    game.screen.bars_stale = true;
    std::string error;
    return SDL_RenderSetLogicalSize(renderer, WIDTH, HEIGHT) == 0 &&
           load_assets(renderer, picture_format(game.screen), game.assets, error);
}

}  // namespace

bool take_late_webgl(Game& game)
{
    if (game.screen.renderer == nullptr || !webgl_answered_late()) {
        return false;
    }
    replace_canvas();
    if (!make_renderer_anew(game, false)) {
        replace_canvas();
        make_renderer_anew(game, true);
    }
    return true;
}

bool hold_for_lost_context(Game& game)
{
    switch (page_context()) {
    case CONTEXT_LOST:
        return true;
    case CONTEXT_BACK:
        take_context_news();
        return !make_renderer_anew(game, false);
    case CONTEXT_GONE:
        take_context_news();
        replace_canvas();
        return !make_renderer_anew(game, true);
    default:
        return game.screen.renderer == nullptr;
    }
}

}  // namespace skimwing
