// Tiny software rasteriser for the game's art: shapes are signed distance
// functions (negative inside) painted with one pixel of analytic edge
// coverage, so edges are clean and never blurred.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct Vec2 {
    float x;
    float y;
};

inline Vec2 operator+(Vec2 a, Vec2 b)
{
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b)
{
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float k)
{
    return {a.x * k, a.y * k};
}
inline float dot(Vec2 a, Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}
inline float length(Vec2 a)
{
    return std::sqrt(dot(a, a));
}

// Straight (not premultiplied) colour, every channel 0..1.
struct Rgba {
    float r;
    float g;
    float b;
    float a;
};

constexpr Rgba hex(std::uint32_t rgb, float alpha = 1.0f)
{
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
            alpha};
}

Rgba mix(Rgba a, Rgba b, float t);

struct Canvas {
    int width;
    int height;
    std::vector<Rgba> pixels;
};

Canvas make_canvas(int width, int height, Rgba fill);
void blend(Canvas& canvas, int x, int y, Rgba colour, float coverage);

// Maps design units to pixels: pixel = origin + design * scale. Lets one
// drawing (the bird, a crate) be painted natively at several sizes.
struct Frame {
    Vec2 origin;
    float scale;
    // Whole pixels only, for tiny icons where a half-covered pixel reads as
    // blur rather than as a smooth edge.
    bool hard_edges = false;
};

constexpr Frame identity_frame{{0.0f, 0.0f}, 1.0f};

// Area to visit, in design units; painting touches nothing outside it.
struct Bounds {
    float x0;
    float y0;
    float x1;
    float y1;
};

// Paints `shade(p)` wherever `sdf(p) < 0`, with the distance (converted to
// pixels) giving a one-pixel coverage ramp at the edge.
template <class Sdf, class Shade>
void paint(Canvas& canvas, const Frame& frame, const Bounds& bounds, Sdf sdf, Shade shade)
{
    const int px0 =
        std::max(0, static_cast<int>(std::floor(frame.origin.x + bounds.x0 * frame.scale)) - 1);
    const int py0 =
        std::max(0, static_cast<int>(std::floor(frame.origin.y + bounds.y0 * frame.scale)) - 1);
    const int px1 = std::min(
        canvas.width, static_cast<int>(std::ceil(frame.origin.x + bounds.x1 * frame.scale)) + 1);
    const int py1 = std::min(
        canvas.height, static_cast<int>(std::ceil(frame.origin.y + bounds.y1 * frame.scale)) + 1);
    for (int py = py0; py < py1; ++py) {
        for (int px = px0; px < px1; ++px) {
            const Vec2 p{(static_cast<float>(px) + 0.5f - frame.origin.x) / frame.scale,
                         (static_cast<float>(py) + 0.5f - frame.origin.y) / frame.scale};
            const float d = sdf(p) * frame.scale;
            const float coverage =
                frame.hard_edges ? (d < 0.0f ? 1.0f : 0.0f) : std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage > 0.0f)
                blend(canvas, px, py, shade(p), coverage);
        }
    }
}

// A shape in `fill`, ringed inside its edge by `width` pixels of `outline`.
template <class Sdf, class Shade>
void paint_outlined(Canvas& canvas, const Frame& frame, const Bounds& bounds, Sdf sdf, Rgba outline,
                    float width, Shade fill)
{
    paint(canvas, frame, bounds, sdf, [&](Vec2) { return outline; });
    const float inset = width / frame.scale;
    paint(
        canvas, frame, bounds, [&](Vec2 p) { return sdf(p) + inset; }, fill);
}

inline auto solid(Rgba colour)
{
    return [colour](Vec2) { return colour; };
}

float sd_circle(Vec2 p, Vec2 centre, float radius);
float sd_ellipse(Vec2 p, Vec2 centre, Vec2 radii);
// Ellipse turned by `angle` radians (clockwise on screen, y pointing down).
float sd_ellipse_turned(Vec2 p, Vec2 centre, Vec2 radii, float angle);
float sd_box(Vec2 p, Vec2 centre, Vec2 half_size, float corner_radius);
float sd_capsule(Vec2 p, Vec2 a, Vec2 b, float radius);
float sd_polygon(Vec2 p, const std::vector<Vec2>& corners);

// Deterministic generator for placing art details; not the game's dice.
struct DetailRandom {
    std::uint32_t state;
};

float next_unit(DetailRandom& random);  // uniform in [0, 1)
float next_between(DetailRandom& random, float low, float high);

// Writes the canvas as a PNG; opaque canvases are stored without alpha.
// Returns false with `error` set when SDL fails.
bool save_png(const Canvas& canvas, const std::string& path, bool opaque, std::string& error);

}  // namespace art
