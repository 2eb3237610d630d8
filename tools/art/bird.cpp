#include "art.hpp"
#include "palette.hpp"

namespace art {

namespace {

using namespace palette;

constexpr Vec2 body_centre{23.5f, 27.0f};
constexpr float body_radius = 21.5f;

// Outlines thicken slower than the drawing grows, or big icons look heavy.
float outline_width(const Frame& frame, float at_native)
{
    return std::max(1.0f, std::round(at_native * std::sqrt(frame.scale)));
}

}  // namespace

void draw_bird(Canvas& canvas, const Frame& frame, bool simple)
{
    const Bounds all{0.0f, 0.0f, 50.0f, 50.0f};
    const float line = outline_width(frame, 2.0f);
    const float thin = outline_width(frame, 1.5f);

    // Head tuft, behind the body.
    for (const float turn : {-0.35f, 0.25f}) {
        paint_outlined(
            canvas, frame, all,
            [&](Vec2 p) {
                return sd_ellipse_turned(p, {21.5f + turn * 8.0f, 6.0f}, {2.6f, 5.0f}, turn);
            },
            ink, thin, solid(bird_shade));
    }

    const auto body = [](Vec2 p) { return sd_circle(p, body_centre, body_radius); };
    paint_outlined(canvas, frame, all, body, ink, line, solid(bird_body));

    const float inset = line / frame.scale;
    const auto inside = [&](Vec2 p) { return body(p) + inset; };
    // Shadow crescent on the lower left, light patch on the upper left.
    paint(
        canvas, frame, all,
        [&](Vec2 p) {
            return std::max(inside(p), -sd_circle(p, body_centre + Vec2{3.5f, -3.5f}, body_radius));
        },
        solid(bird_shade));
    if (!simple) {
        paint(
            canvas, frame, all,
            [&](Vec2 p) {
                return sd_ellipse_turned(p, {14.0f, 15.0f}, {5.0f, 2.6f}, -0.7f);
            },
            solid(bird_light));
    }
    paint(
        canvas, frame, all,
        [&](Vec2 p) {
            return std::max(inside(p), sd_ellipse(p, {30.0f, 38.0f}, {13.5f, 9.5f}));
        },
        solid(bird_belly));

    // Wing: a teardrop folded along the side, its tip swept back and up.
    const auto wing = [](Vec2 p) {
        const float main = sd_ellipse_turned(p, {17.0f, 31.5f}, {9.5f, 6.5f}, 0.3f);
        const float tip = sd_ellipse_turned(p, {8.5f, 27.0f}, {5.5f, 2.8f}, 0.55f);
        return std::min(main, tip);
    };
    paint_outlined(canvas, frame, all, wing, ink, thin, solid(bird_light));
    const float wing_inset = thin / frame.scale;
    paint(
        canvas, frame, all,
        [&](Vec2 p) {
            return std::max(wing(p) + wing_inset,
                            -sd_ellipse_turned(p, {16.0f, 28.0f}, {10.5f, 6.0f}, 0.3f));
        },
        solid(bird_shade));
    if (!simple) {
        // One feather line along the trailing edge.
        paint(
            canvas, frame, all,
            [&](Vec2 p) {
                return std::max(
                    std::abs(sd_ellipse_turned(p, {18.5f, 30.5f}, {10.5f, 5.2f}, 0.3f)) - 0.5f,
                    std::max(wing(p) + wing_inset, p.x - 16.0f));
            },
            solid(ink));
    }

    if (!simple)
        paint(
            canvas, frame, all,
            [](Vec2 p) {
                return sd_ellipse(p, {30.5f, 27.5f}, {3.4f, 2.0f});
            },
            solid(bird_cheek));

    // Eye: big white, pupil looking ahead, one glint.
    // Simple: moved in from the body's edge so the two outlines don't merge.
    const Vec2 eye = simple ? Vec2{30.5f, 18.0f} : Vec2{32.5f, 17.0f};
    paint_outlined(
        canvas, frame, all, [&](Vec2 p) { return sd_circle(p, eye, 7.5f); }, ink, thin,
        solid(eye_white));
    paint(
        canvas, frame, all,
        [&](Vec2 p) {
            return sd_circle(p, eye + Vec2{2.5f, 0.5f}, 3.8f);
        },
        solid(ink));
    if (!simple)
        paint(
            canvas, frame, all,
            [&](Vec2 p) {
                return sd_circle(p, eye + Vec2{3.7f, -1.0f}, 1.3f);
            },
            solid(eye_white));

    if (simple) {
        // One bold wedge: two halves would merge into a smudge.
        const std::vector<Vec2> wedge{{36.0f, 21.0f}, {49.0f, 28.0f}, {36.0f, 34.5f}};
        paint_outlined(
            canvas, frame, all, [&](Vec2 p) { return sd_polygon(p, wedge) - 0.8f; }, ink, thin,
            solid(beak));
        return;
    }
    // Beak in two halves, slightly open.
    const std::vector<Vec2> upper{{36.5f, 21.5f}, {47.8f, 26.8f}, {36.5f, 28.8f}};
    const std::vector<Vec2> lower{{36.5f, 28.2f}, {45.0f, 29.6f}, {36.5f, 34.0f}};
    paint_outlined(
        canvas, frame, all, [&](Vec2 p) { return sd_polygon(p, lower) - 1.2f; }, ink, thin,
        solid(beak_shade));
    paint_outlined(
        canvas, frame, all, [&](Vec2 p) { return sd_polygon(p, upper) - 1.2f; }, ink, thin,
        solid(beak));
}

Canvas draw_bird_image()
{
    Canvas canvas = make_canvas(bird_size, bird_size, {0.0f, 0.0f, 0.0f, 0.0f});
    draw_bird(canvas, identity_frame, false);
    return canvas;
}

}  // namespace art
