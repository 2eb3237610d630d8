#include "art.hpp"
#include "palette.hpp"

namespace art {

namespace {

using namespace palette;

// A short stack of red crates standing behind the bird, in icon units where
// the icon is 64 x 64; drawn with few parts so it still reads at 16 px.
void draw_crate_hint(Canvas& canvas, const Frame& frame, Bounds column)
{
    // Edges snap to whole pixels so the straight lines stay sharp.
    const auto snap = [&](float v) { return std::round(v * frame.scale) / frame.scale; };
    const float left = snap(column.x0);
    const float right = snap(column.x1);
    const float line = std::max(1.0f, std::round(frame.scale * 1.6f)) / frame.scale;
    const float cx = (left + right) * 0.5f;
    const float half_width = (right - left) * 0.5f;
    const int crates = 3;
    const float pitch = (column.y1 - column.y0) / static_cast<float>(crates);
    for (int i = 0; i < crates; ++i) {
        const float y0 = snap(column.y0 + pitch * static_cast<float>(i));
        const float y1 = snap(column.y0 + pitch * static_cast<float>(i + 1));
        const float height = y1 - y0;
        const auto crate = [&](Vec2 p) {
            return sd_box(p, {cx, (y0 + y1) * 0.5f}, {half_width, height * 0.5f}, 0.0f);
        };
        paint(canvas, frame, column, crate, solid(ink));
        const auto inside = [&](Vec2 p) { return crate(p) + line; };
        const float rim = snap(y0 + height * 0.22f);
        const float foot = snap(y0 + height * 0.8f);
        paint(canvas, frame, column, inside, [&](Vec2 p) {
            if (p.y < rim)
                return crate_light;
            return p.y > foot ? crate_dark : crate_red;
        });
        // The window band with bottle caps.
        const float band_top = snap(y0 + height * 0.32f);
        const float band_bottom = snap(y0 + height * 0.58f);
        const auto band = [&](Vec2 p) {
            return std::max(inside(p) + line, std::max(band_top - p.y, p.y - band_bottom));
        };
        paint(canvas, frame, column, band, solid(crate_inside));
        for (int k = 0; k < 3; ++k) {
            const float x = left + (right - left) * (0.22f + 0.28f * static_cast<float>(k));
            paint(
                canvas, frame, column,
                [&](Vec2 p) {
                    return std::max(sd_box(p, {x, band_top + (band_bottom - band_top) * 0.4f},
                                           {2.6f, 1.5f}, 0.5f),
                                    band(p));
                },
                solid(cap));
        }
    }
}

// At 16 px every pixel counts, so that size is drawn by hand.
constexpr const char* icon_16[16] = {
    "kkkkkk..........", "kllllk..........", "kgiigk..........", "krrrrkkkkk......",
    "krrkkyyyykkk....", "krkyyyyykwwwk...", "kdkyhhyykwkwk...", "kkyhyyyykwwwkk..",
    "kkyyyyyyykkkkkk.", "kkykkkyyyyybbbbk", "kkkoookyyyyBBkk.", "kkoookycccckkk..",
    "krkooccccccck...", "kdkooccccccck...", "kkkkkocccckk....", ".....kkkkk......",
};

Rgba pixel_colour(char key)
{
    switch (key) {
    case 'k':
        return ink;
    case 'w':
        return eye_white;
    case 'y':
        return bird_body;
    case 'h':
        return bird_light;
    case 'o':
        return bird_shade;
    case 'c':
        return bird_belly;
    case 'b':
        return beak;
    case 'B':
        return beak_shade;
    case 'r':
        return crate_red;
    case 'l':
        return crate_light;
    case 'd':
        return crate_dark;
    case 'i':
        return crate_inside;
    case 'g':
        return cap;
    default:
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
}

}  // namespace

Canvas draw_icon(int size)
{
    Canvas canvas = make_canvas(size, size, {0.0f, 0.0f, 0.0f, 0.0f});
    if (size == 16) {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                blend(canvas, x, y, pixel_colour(icon_16[y][x]), 1.0f);
        return canvas;
    }
    const float unit = static_cast<float>(size) / 64.0f;
    const Frame icon_frame{{0.0f, 0.0f}, unit, size <= 32};
    // The column stands behind the bird's back, so the face and beak stay
    // clear against the desktop.
    draw_crate_hint(canvas, icon_frame, {2.0f, 2.0f, 28.0f, 62.0f});
    const float bird_span = 51.0f;
    const Frame bird_frame{{(63.0f - bird_span) * unit, (63.0f - bird_span) * unit},
                           unit * bird_span / 50.0f,
                           size <= 32};
    draw_bird(canvas, bird_frame, size < 48);
    return canvas;
}

}  // namespace art
