#include "raster.hpp"

#include <SDL.h>
#include <SDL_image.h>

namespace art {

namespace {

std::uint8_t to_byte(float v)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Rgba mix(Rgba a, Rgba b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Canvas make_canvas(int width, int height, Rgba fill)
{
    return {width, height,
            std::vector<Rgba>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                              fill)};
}

void blend(Canvas& canvas, int x, int y, Rgba colour, float coverage)
{
    Rgba& dst = canvas.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.width) +
                              static_cast<std::size_t>(x)];
    const float src_a = colour.a * coverage;
    const float out_a = src_a + dst.a * (1.0f - src_a);
    if (out_a <= 0.0f) {
        dst = {0.0f, 0.0f, 0.0f, 0.0f};
        return;
    }
    const float keep = dst.a * (1.0f - src_a);
    dst.r = (colour.r * src_a + dst.r * keep) / out_a;
    dst.g = (colour.g * src_a + dst.g * keep) / out_a;
    dst.b = (colour.b * src_a + dst.b * keep) / out_a;
    dst.a = out_a;
}

float sd_circle(Vec2 p, Vec2 centre, float radius)
{
    return length(p - centre) - radius;
}

float sd_ellipse(Vec2 p, Vec2 centre, Vec2 radii)
{
    // First-order distance f / |grad f|: exact enough for one pixel of edge.
    const Vec2 q = p - centre;
    const float k0 = length({q.x / radii.x, q.y / radii.y});
    const float k1 = length({q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)});
    if (k1 < 1e-6f)
        return -std::min(radii.x, radii.y);
    return k0 * (k0 - 1.0f) / k1;
}

float sd_ellipse_turned(Vec2 p, Vec2 centre, Vec2 radii, float angle)
{
    const Vec2 q = p - centre;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return sd_ellipse({c * q.x + s * q.y, -s * q.x + c * q.y}, {0.0f, 0.0f}, radii);
}

float sd_box(Vec2 p, Vec2 centre, Vec2 half_size, float corner_radius)
{
    const Vec2 q{std::abs(p.x - centre.x) - half_size.x + corner_radius,
                 std::abs(p.y - centre.y) - half_size.y + corner_radius};
    const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return length(outside) + std::min(std::max(q.x, q.y), 0.0f) - corner_radius;
}

float sd_capsule(Vec2 p, Vec2 a, Vec2 b, float radius)
{
    const Vec2 pa = p - a;
    const Vec2 ba = b - a;
    const float h = std::clamp(dot(pa, ba) / dot(ba, ba), 0.0f, 1.0f);
    return length(pa - ba * h) - radius;
}

float sd_polygon(Vec2 p, const std::vector<Vec2>& corners)
{
    // Distance to the nearest edge; the sign flips at each edge crossed by
    // a ray from p (even-odd rule).
    float nearest = dot(p - corners[0], p - corners[0]);
    float sign = 1.0f;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i, ++i) {
        const Vec2 e = corners[j] - corners[i];
        const Vec2 w = p - corners[i];
        const Vec2 b = w - e * std::clamp(dot(w, e) / dot(e, e), 0.0f, 1.0f);
        nearest = std::min(nearest, dot(b, b));
        const bool c1 = p.y >= corners[i].y;
        const bool c2 = p.y < corners[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            sign = -sign;
    }
    return sign * std::sqrt(nearest);
}

float next_unit(DetailRandom& random)
{
    // xorshift32: tiny, and the same on every compiler, unlike <random>'s
    // distributions.
    random.state ^= random.state << 13;
    random.state ^= random.state >> 17;
    random.state ^= random.state << 5;
    return static_cast<float>(random.state >> 8) / 16777216.0f;
}

float next_between(DetailRandom& random, float low, float high)
{
    return low + (high - low) * next_unit(random);
}

bool save_png(const Canvas& canvas, const std::string& path, bool opaque, std::string& error)
{
    const Uint32 format = opaque ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, canvas.width, canvas.height, opaque ? 24 : 32, format);
    if (surface == nullptr) {
        error = std::string("cannot create a surface: ") + SDL_GetError();
        return false;
    }
    if (SDL_LockSurface(surface) != 0) {
        error = std::string("cannot lock a surface: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return false;
    }
    auto* bytes = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = 0; y < canvas.height; ++y) {
        std::uint8_t* row = bytes + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < canvas.width; ++x) {
            const Rgba& c =
                canvas.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.width) +
                              static_cast<std::size_t>(x)];
            // Fully transparent pixels get one colour so files stay stable.
            const bool clear = !opaque && to_byte(c.a) == 0;
            *row++ = clear ? 0 : to_byte(c.r);
            *row++ = clear ? 0 : to_byte(c.g);
            *row++ = clear ? 0 : to_byte(c.b);
            if (!opaque)
                *row++ = to_byte(c.a);
        }
    }
    SDL_UnlockSurface(surface);
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved)
        error = "cannot write " + path + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace art
