#include "art.hpp"
#include "palette.hpp"

namespace art {

namespace {

using namespace palette;

void draw_sky(Canvas& canvas)
{
    for (int y = 0; y < canvas.height; ++y) {
        const float t = (static_cast<float>(y) + 0.5f) / static_cast<float>(canvas.height);
        const Rgba colour = t < 0.45f
                                ? mix(sky_top, sky_middle, t / 0.45f)
                                : mix(sky_middle, sky_horizon, std::min(1.0f, (t - 0.45f) / 0.37f));
        for (int x = 0; x < canvas.width; ++x)
            blend(canvas, x, y, colour, 1.0f);
    }
}

void draw_sun(Canvas& canvas)
{
    const Vec2 centre{850.0f, 96.0f};
    const Bounds near_sun{centre.x - 90.0f, centre.y - 90.0f, centre.x + 90.0f, centre.y + 90.0f};
    // Flat rings instead of a glow: stylised, never blurred.
    paint(
        canvas, identity_frame, near_sun, [&](Vec2 p) { return sd_circle(p, centre, 78.0f); },
        solid(Rgba{sun.r, sun.g, sun.b, 0.22f}));
    paint(
        canvas, identity_frame, near_sun, [&](Vec2 p) { return sd_circle(p, centre, 60.0f); },
        solid(Rgba{sun.r, sun.g, sun.b, 0.35f}));
    paint(
        canvas, identity_frame, near_sun, [&](Vec2 p) { return sd_circle(p, centre, 42.0f); },
        solid(sun));
}

struct Cloud {
    Vec2 centre;
    float size;     // px per cloud unit; a cloud is about 5 units wide
    float stretch;  // extra width, 1 for none
    bool mirrored;
    float alpha;
};

// A cloud unit shape: a flat-bottomed bank with three puffs on top.
float sd_cloud_unit(Vec2 q)
{
    float d = sd_capsule(q, {-1.7f, 0.0f}, {1.7f, 0.0f}, 0.55f);
    d = std::min(d, sd_circle(q, {-0.95f, -0.35f}, 0.72f));
    d = std::min(d, sd_circle(q, {0.1f, -0.72f}, 0.98f));
    d = std::min(d, sd_circle(q, {1.05f, -0.3f}, 0.7f));
    return std::max(d, q.y - 0.42f);
}

void draw_cloud(Canvas& canvas, const Cloud& shape)
{
    const Frame frame{shape.centre, shape.size};
    const Bounds unit{-2.4f * shape.stretch, -1.8f, 2.4f * shape.stretch, 0.6f};
    const float flip = shape.mirrored ? -1.0f : 1.0f;
    // Dividing x by the stretch bends the distances by at most that factor,
    // which only widens the edge ramp by a fraction of a pixel.
    const auto sd_cloud = [&](Vec2 q) { return sd_cloud_unit({flip * q.x / shape.stretch, q.y}); };
    const auto with_alpha = [&](Rgba c) { return Rgba{c.r, c.g, c.b, c.a * shape.alpha}; };
    // The edge is a light blue line, not ink: clouds stay soft and far.
    const float edge = 2.0f / shape.size;
    paint(canvas, frame, unit, sd_cloud, solid(with_alpha(cloud_edge)));
    const auto inside = [&](Vec2 q) { return sd_cloud(q) + edge; };
    paint(canvas, frame, unit, inside, solid(with_alpha(cloud_shade)));
    paint(
        canvas, frame, unit,
        [&](Vec2 q) {
            return std::max(inside(q), sd_cloud(q + Vec2{0.12f, 0.3f}));
        },
        solid(with_alpha(cloud)));
}

void draw_clouds(Canvas& canvas)
{
    // Placed by hand: clear of the score in the top-left corner.
    const Cloud clouds[] = {
        {{300.0f, 376.0f}, 13.0f, 1.3f, false, 0.8f},  {{690.0f, 370.0f}, 15.0f, 1.0f, true, 0.8f},
        {{950.0f, 362.0f}, 12.0f, 1.2f, false, 0.8f},  {{140.0f, 255.0f}, 24.0f, 1.15f, true, 1.0f},
        {{590.0f, 265.0f}, 20.0f, 1.0f, false, 1.0f},  {{840.0f, 215.0f}, 27.0f, 1.25f, true, 1.0f},
        {{480.0f, 120.0f}, 34.0f, 1.05f, false, 1.0f}, {{990.0f, 120.0f}, 22.0f, 1.0f, true, 1.0f},
    };
    for (const Cloud& shape : clouds)
        draw_cloud(canvas, shape);
}

// A row of distant buildings along `base`; `seed` picks their widths,
// heights and lit windows.
void draw_skyline(Canvas& canvas, float base, float low, float high, Rgba body, Rgba window,
                  std::uint32_t seed)
{
    DetailRandom random{seed};
    float x = -next_between(random, 0.0f, 30.0f);
    while (x < static_cast<float>(canvas.width)) {
        const float width = std::round(next_between(random, 28.0f, 62.0f));
        const float height = std::round(next_between(random, low, high));
        const float top = base - height;
        const Bounds box{x, top - 14.0f, x + width, base};
        paint(
            canvas, identity_frame, box,
            [&](Vec2 p) {
                return sd_box(p, {x + width * 0.5f, base - height * 0.5f},
                              {width * 0.5f, height * 0.5f}, 0.0f);
            },
            solid(body));
        const float roof = next_unit(random);
        if (roof < 0.3f) {
            // A mast.
            paint(
                canvas, identity_frame, box,
                [&](Vec2 p) {
                    return sd_box(p, {x + width * 0.5f, top - 6.0f}, {1.0f, 7.0f}, 0.0f);
                },
                solid(body));
        } else if (roof < 0.55f) {
            // A stepped top.
            paint(
                canvas, identity_frame, box,
                [&](Vec2 p) {
                    return sd_box(p, {x + width * 0.5f, top - 4.0f}, {width * 0.3f, 4.0f}, 0.0f);
                },
                solid(body));
        }
        for (float wy = top + 6.0f; wy < base - 8.0f; wy += 10.0f) {
            for (float wx = x + 6.0f; wx < x + width - 8.0f; wx += 9.0f) {
                if (next_unit(random) < 0.45f)
                    continue;
                paint(
                    canvas, identity_frame, box,
                    [&](Vec2 p) {
                        return sd_box(p, {wx + 2.0f, wy + 2.5f}, {2.0f, 2.5f}, 0.0f);
                    },
                    solid(window));
            }
        }
        x += width + std::round(next_between(random, 2.0f, 14.0f));
    }
}

struct Hill {
    float base;
    float amplitude1;
    float frequency1;
    float phase1;
    float amplitude2;
    float frequency2;
    float phase2;
};

float hill_top(const Hill& hill, float x)
{
    return hill.base + hill.amplitude1 * std::sin(x * hill.frequency1 + hill.phase1) +
           hill.amplitude2 * std::sin(x * hill.frequency2 + hill.phase2);
}

float sd_hill(const Hill& hill, Vec2 p)
{
    const float slope =
        hill.amplitude1 * hill.frequency1 * std::cos(p.x * hill.frequency1 + hill.phase1) +
        hill.amplitude2 * hill.frequency2 * std::cos(p.x * hill.frequency2 + hill.phase2);
    return (hill_top(hill, p.x) - p.y) / std::sqrt(1.0f + slope * slope);
}

// Bushes along a hill's crest: each clump is one outlined silhouette of a
// few overlapping crowns, the middle ones the tallest.
void draw_bushes(Canvas& canvas, const Hill& hill, std::uint32_t seed)
{
    DetailRandom random{seed};
    float x = next_between(random, 10.0f, 40.0f);
    while (x < static_cast<float>(canvas.width) + 20.0f) {
        const int count = 2 + static_cast<int>(next_unit(random) * 3.0f);
        std::vector<Vec2> centres;
        std::vector<float> radii;
        for (int i = 0; i < count; ++i) {
            const float middle =
                1.0f - std::abs((static_cast<float>(i) + 0.5f) / static_cast<float>(count) - 0.5f);
            const float r = next_between(random, 8.0f, 11.0f) * (0.55f + 0.9f * middle);
            centres.push_back({x, hill_top(hill, x) - r * 0.45f});
            radii.push_back(r);
            x += r * 0.95f;
        }
        const auto clump = [&](Vec2 p) {
            float d = 1e9f;
            for (std::size_t i = 0; i < centres.size(); ++i)
                d = std::min(d, sd_circle(p, centres[i], radii[i]));
            return d;
        };
        const Bounds box{centres.front().x - 20.0f, hill_top(hill, centres.front().x) - 30.0f,
                         x + 20.0f, hill_top(hill, x) + 10.0f};
        const Bounds area{box.x0, std::min(box.y1, box.y0) - 10.0f, box.x1,
                          std::max(box.y0, box.y1) + 20.0f};
        paint_outlined(canvas, identity_frame, area, clump, hill_near_edge, 2.0f,
                       solid(tree_shade));
        const auto lit = [&](Vec2 p) {
            float d = 1e9f;
            for (std::size_t i = 0; i < centres.size(); ++i)
                d = std::min(d, sd_circle(p, centres[i] + Vec2{-radii[i] * 0.25f, -radii[i] * 0.3f},
                                          radii[i] * 0.72f));
            return std::max(d, clump(p) + 2.0f);
        };
        paint(canvas, identity_frame, area, lit, solid(tree));
        x += next_between(random, 60.0f, 170.0f);
    }
}

void draw_hills(Canvas& canvas)
{
    const Hill far_hill{452.0f, 16.0f, 0.0075f, 1.0f, 9.0f, 0.019f, 2.0f};
    const Hill near_hill{500.0f, 14.0f, 0.0105f, 0.4f, 7.0f, 0.026f, 1.3f};
    const auto far_sdf = [&](Vec2 p) { return sd_hill(far_hill, p); };
    const auto near_sdf = [&](Vec2 p) { return sd_hill(near_hill, p); };
    const Bounds low{0.0f, 400.0f, static_cast<float>(screen_width),
                     static_cast<float>(screen_height)};
    paint_outlined(canvas, identity_frame, low, far_sdf, hill_far_edge, 2.0f, solid(hill_far));
    draw_bushes(canvas, far_hill, 0x5eedu);
    paint_outlined(canvas, identity_frame, low, near_sdf, hill_near_edge, 2.0f, solid(hill_near));
    // Mown stripes on the near slope.
    for (float y = 8.0f; y < 60.0f; y += 14.0f) {
        paint(
            canvas, identity_frame, low,
            [&](Vec2 p) {
                return std::max(std::abs(p.y - hill_top(near_hill, p.x) - y) - 2.5f,
                                near_sdf(p) + 2.0f);
            },
            solid(Rgba{tree.r, tree.g, tree.b, 0.35f}));
    }
}

}  // namespace

Canvas draw_background()
{
    Canvas canvas = make_canvas(screen_width, screen_height, sky_top);
    draw_sky(canvas);
    draw_sun(canvas);
    draw_clouds(canvas);
    draw_skyline(canvas, 470.0f, 40.0f, 85.0f, city_far, city_window, 0xc17f00du);
    draw_skyline(canvas, 470.0f, 20.0f, 55.0f, city_near, city_window, 0xb10c5u);
    draw_hills(canvas);
    return canvas;
}

}  // namespace art
