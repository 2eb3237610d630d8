#include "art.hpp"
#include "palette.hpp"

namespace art {

namespace {

using namespace palette;

// Every stack begins and ends on a whole crate edge, beam or tray, so either
// end of the image may face the opening; nothing in a stack has an up-only
// part such as a lid.

// A fanned wing of three feathers, the brand mark on labels; `size` is the
// length of the longest feather.
float sd_wing_mark(Vec2 p, Vec2 base, float size)
{
    float d = 1e9f;
    const float angles[] = {0.25f, 0.75f, 1.25f};
    const float lengths[] = {1.0f, 0.82f, 0.6f};
    for (int i = 0; i < 3; ++i) {
        const Vec2 tip =
            base + Vec2{std::cos(angles[i]), -std::sin(angles[i])} * (lengths[i] * size);
        d = std::min(d, sd_capsule(p, base, tip, size * 0.12f));
    }
    return d;
}

// One red crate filling the design box 100 x 74 at the frame's origin.
void draw_bottle_crate(Canvas& canvas, const Frame& frame)
{
    const Bounds all{0.0f, 0.0f, 100.0f, 74.0f};
    const auto body = [](Vec2 p) { return sd_box(p, {50.0f, 37.0f}, {50.0f, 37.0f}, 3.0f); };
    const float line = std::max(1.0f, std::round(2.0f * frame.scale));
    paint_outlined(canvas, frame, all, body, ink, line, solid(crate_red));
    const float inset = line / frame.scale;
    // Rims: lighter on top, darker below, each split from the body by a line.
    paint(
        canvas, frame, all, [&](Vec2 p) { return std::max(body(p) + inset, p.y - 11.0f); },
        solid(crate_light));
    paint(
        canvas, frame, all, [&](Vec2 p) { return std::max(body(p) + inset, 64.0f - p.y); },
        solid(crate_dark));
    for (const float y : {11.0f, 64.0f})
        paint(
            canvas, frame, all,
            [&](Vec2 p) { return std::max(std::abs(p.y - y) - 0.5f / frame.scale, body(p)); },
            solid(ink));

    // Four windows onto the bottle necks and their caps.
    for (int i = 0; i < 4; ++i) {
        const float cx = 17.0f + static_cast<float>(i) * 22.0f;
        const auto window = [&](Vec2 p) { return sd_box(p, {cx, 26.0f}, {9.0f, 12.0f}, 2.0f); };
        paint_outlined(canvas, frame, all, window, ink, std::max(1.0f, 1.5f * frame.scale),
                       solid(crate_inside));
        const auto inside = [&](Vec2 p) { return window(p) + 1.5f; };
        const auto glass = [&](Vec2 p) {
            const float neck = sd_box(p, {cx, 28.0f}, {3.0f, 7.0f}, 1.0f);
            const float shoulder = sd_circle(p, {cx, 42.0f}, 8.0f);
            return std::max(std::min(neck, shoulder), inside(p));
        };
        paint(canvas, frame, all, glass,
              [&](Vec2 p) { return p.x < cx - 0.8f && p.x > cx - 2.6f ? bottle_light : bottle; });
        const auto crown = [&](Vec2 p) {
            return std::max(sd_box(p, {cx, 20.5f}, {5.5f, 2.5f}, 1.0f), inside(p));
        };
        paint_outlined(canvas, frame, all, crown, ink, 1.0f,
                       [&](Vec2 p) { return p.y < 20.0f ? cap_light : cap; });
    }

    // Label between two hand holds.
    for (const float x : {17.0f, 83.0f})
        paint(
            canvas, frame, all,
            [&](Vec2 p) {
                return sd_box(p, {x, 51.0f}, {8.0f, 3.5f}, 3.5f);
            },
            solid(crate_inside));
    const auto plate = [](Vec2 p) { return sd_box(p, {50.0f, 51.0f}, {20.0f, 8.0f}, 2.0f); };
    paint_outlined(canvas, frame, all, plate, ink, std::max(1.0f, 1.5f * frame.scale),
                   solid(label));
    paint(
        canvas, frame, all,
        [](Vec2 p) {
            return sd_wing_mark(p, {44.0f, 56.0f}, 11.0f);
        },
        solid(crate_red));
}

void draw_crates(Canvas& canvas)
{
    constexpr float crate_height = 74.0f;
    for (int i = 0; i < 5; ++i)
        draw_bottle_crate(canvas, {{0.0f, static_cast<float>(i) * crate_height}, 1.0f});
}

// One steel keg lying on its side in a rack cell of 100 x 62: rubber ends
// with handle slots, two rolling rings and a label in the middle.
void draw_keg(Canvas& canvas, float top)
{
    const float cy = top + 31.0f;
    const Bounds cell{0.0f, top, 100.0f, top + 62.0f};
    const auto across = [&](Vec2 p) { return (p.y - cy) / 24.0f; };
    // Light from above: a bright band near the top, shade along the bottom.
    const auto shaded = [&](Rgba light, Rgba middle, Rgba dark) {
        return [=](Vec2 p) {
            const float v = across(p);
            if (v > -0.7f && v < -0.35f)
                return light;
            return v > 0.55f ? dark : middle;
        };
    };

    const auto body = [&](Vec2 p) { return sd_box(p, {50.0f, cy}, {40.0f, 24.0f}, 2.0f); };
    paint_outlined(canvas, identity_frame, cell, body, ink, 2.0f,
                   shaded(silver, steel, silver_dark));
    // Fine streaks of brushed steel.
    for (const float v : {-0.15f, 0.1f, 0.35f})
        paint(
            canvas, identity_frame, cell,
            [&](Vec2 p) { return std::max(std::abs(p.y - cy - v * 24.0f) - 0.4f, body(p) + 2.0f); },
            solid(Rgba{silver.r, silver.g, silver.b, 0.6f}));
    for (const float x : {33.0f, 67.0f}) {
        const auto ring = [&](Vec2 p) { return sd_box(p, {x, cy}, {2.5f, 25.0f}, 1.0f); };
        paint_outlined(canvas, identity_frame, cell, ring, ink, 1.0f,
                       shaded(silver, steel, silver_dark));
    }
    // The rubber ends stand a little proud of the steel, like bumpers.
    for (const float x : {11.0f, 89.0f}) {
        const auto end = [&](Vec2 p) { return sd_box(p, {x, cy}, {7.0f, 27.0f}, 4.0f); };
        paint_outlined(canvas, identity_frame, cell, end, ink, 2.0f,
                       shaded(rubber_light, rubber, rubber_dark));
        paint_outlined(
            canvas, identity_frame, cell,
            [&](Vec2 p) {
                return sd_capsule(p, {x, cy - 8.0f}, {x, cy + 8.0f}, 2.0f);
            },
            ink, 1.0f, solid(rack_inside));
    }
    const auto plate = [&](Vec2 p) { return sd_ellipse(p, {50.0f, cy}, {10.0f, 8.0f}); };
    paint_outlined(canvas, identity_frame, cell, plate, ink, 1.0f, solid(label));
    paint(
        canvas, identity_frame, cell,
        [&](Vec2 p) {
            return sd_wing_mark(p, {45.0f, cy + 4.0f}, 9.0f);
        },
        solid(rubber));
}

void draw_kegs(Canvas& canvas)
{
    // Six beams of 10 px hold five kegs of 62 px: 6 * 10 + 5 * 62 = 370.
    const Bounds all{0.0f, 0.0f, 100.0f, 370.0f};
    paint(
        canvas, identity_frame, all,
        [](Vec2 p) {
            return sd_box(p, {50.0f, 185.0f}, {50.0f, 185.0f}, 0.0f);
        },
        solid(rack_inside));
    for (const float x : {3.5f, 96.5f}) {
        paint_outlined(
            canvas, identity_frame, all,
            [&](Vec2 p) {
                return sd_box(p, {x, 185.0f}, {3.5f, 185.0f}, 0.0f);
            },
            ink, 1.5f, solid(rack));
    }
    for (int i = 0; i < 5; ++i)
        draw_keg(canvas, 10.0f + static_cast<float>(i) * 72.0f);
    for (int i = 0; i < 6; ++i) {
        const float top = static_cast<float>(i) * 72.0f;
        const auto beam = [&](Vec2 p) {
            return sd_box(p, {50.0f, top + 5.0f}, {50.0f, 5.0f}, 0.0f);
        };
        paint_outlined(canvas, identity_frame, all, beam, ink, 2.0f,
                       [&](Vec2 p) { return p.y < top + 4.0f ? rack_light : rack; });
        for (const float x : {8.0f, 92.0f})
            paint(
                canvas, identity_frame, all,
                [&](Vec2 p) {
                    return sd_circle(p, {x, top + 5.0f}, 1.4f);
                },
                solid(silver));
    }
}

void draw_can(Canvas& canvas, float left, float top, float bottom)
{
    const float cx = left + 12.5f;
    const Bounds box{left, top, left + 25.0f, bottom};
    const std::vector<Vec2> outline{{left + 3.5f, top + 1.5f},     {left + 21.5f, top + 1.5f},
                                    {left + 24.0f, top + 7.0f},    {left + 24.0f, bottom - 6.0f},
                                    {left + 21.5f, bottom - 1.5f}, {left + 3.5f, bottom - 1.5f},
                                    {left + 1.0f, bottom - 6.0f},  {left + 1.0f, top + 7.0f}};
    const auto can = [&](Vec2 p) { return sd_polygon(p, outline) - 0.5f; };
    paint_outlined(canvas, identity_frame, box, can, ink, 1.5f, [&](Vec2 p) {
        const float u = (p.x - cx) / 11.5f;
        const bool metal = p.y < top + 7.5f || p.y > bottom - 6.5f;
        if (metal)
            return u > 0.35f ? silver_dark : silver;
        if (u > -0.6f && u < -0.3f)
            return can_light;
        return u > 0.5f ? can_dark : can_blue;
    });
    // Seams where the rims meet the body.
    for (const float y : {top + 7.5f, bottom - 6.5f})
        paint(
            canvas, identity_frame, box,
            [&](Vec2 p) { return std::max(std::abs(p.y - y) - 0.5f, can(p)); }, solid(ink));
    // A band of cap gold and the wing mark.
    const float middle = (top + bottom) * 0.5f;
    paint(
        canvas, identity_frame, box,
        [&](Vec2 p) { return std::max(std::abs(p.y - (middle + 10.0f)) - 2.0f, can(p) + 1.5f); },
        solid(cap));
    paint(
        canvas, identity_frame, box,
        [&](Vec2 p) {
            return sd_wing_mark(p, {cx - 5.0f, middle + 4.0f}, 10.0f);
        },
        solid(label));
}

void draw_cans(Canvas& canvas)
{
    // Six trays of 8 px between five rows of cans: 6 * 8 + 64 + 65 + 64 + 65 + 64 = 370.
    const float row_heights[] = {64.0f, 65.0f, 64.0f, 65.0f, 64.0f};
    const Bounds all{0.0f, 0.0f, 100.0f, 370.0f};
    float y = 0.0f;
    for (int row = 0; row <= 5; ++row) {
        const float top = y;
        const auto tray = [&](Vec2 p) {
            return sd_box(p, {50.0f, top + 4.0f}, {50.0f, 4.0f}, 0.0f);
        };
        paint_outlined(canvas, identity_frame, all, tray, ink, 1.5f,
                       [&](Vec2 p) { return p.y < top + 3.0f ? card_light : card; });
        // Corrugation showing along the cut edge.
        for (float x = 5.0f; x < 100.0f; x += 6.0f)
            paint(
                canvas, identity_frame, all,
                [&](Vec2 p) {
                    return sd_box(p, {x, top + 4.5f}, {1.5f, 1.0f}, 0.5f);
                },
                solid(card_dark));
        y += 8.0f;
        if (row == 5)
            break;
        for (int i = 0; i < 4; ++i)
            draw_can(canvas, static_cast<float>(i) * 25.0f, y, y + row_heights[row]);
        y += row_heights[row];
    }
}

}  // namespace

Canvas draw_column(int design)
{
    // The dark ground shows in the gaps, so the image is opaque edge to edge
    // and what the player sees is exactly what can be hit.
    Canvas canvas = make_canvas(column_width, column_height, palette::ink);
    if (design == 0)
        draw_crates(canvas);
    else if (design == 1)
        draw_kegs(canvas);
    else
        draw_cans(canvas);
    return canvas;
}

}  // namespace art
