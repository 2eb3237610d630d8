// The event filter in front of SDL's queue (events.cpp), against a window
// system of the test's own: whether a Space held as the focus comes back
// gets in as a press, and what a quit leaves. Each event is pushed through
// SDL, whose answer says whether the filter let it into the queue.
#include "events.hpp"
#include "window_system.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skimwing {

namespace {

// The window system's answers, set by each case.
struct FakeWindowSystem {
    bool space_down = false;
    int space_asked = 0;
    std::string lost;
};

FakeWindowSystem fake;

}  // namespace

bool space_key_down(SDL_Window*)
{
    ++fake.space_asked;
    return fake.space_down;
}

std::string lost_connection(SDL_Window*)
{
    return fake.lost;
}

namespace {

// One step of a case: something the window system says, or an event
// pushed through the filter, and whether the filter must queue it.
struct Step {
    enum Kind { keyboard_now, focus_gained, space_down, space_repeat, space_up, other_down, frame };
    Kind kind;
    bool space_held = false;  // keyboard_now: what the keyboard says from here on
    bool queued = false;      // the events: whether the filter lets it in
};

constexpr Step keyboard(bool held)
{
    return {Step::keyboard_now, held, false};
}

constexpr Step push(Step::Kind kind, bool queued)
{
    return {kind, false, queued};
}

SDL_Event made(Step::Kind kind)
{
    SDL_Event event{};
    if (kind == Step::focus_gained) {
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        return event;
    }
    event.type = kind == Step::space_up ? SDL_KEYUP : SDL_KEYDOWN;
    event.key.repeat = kind == Step::space_repeat ? 1 : 0;
    event.key.keysym.sym = kind == Step::other_down ? SDLK_a : SDLK_SPACE;
    return event;
}

class EventFilterTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        fake = FakeWindowSystem{};
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        open_event_filter(filter, nullptr);
    }

    void TearDown() override
    {
        SDL_SetEventFilter(nullptr, nullptr);
        SDL_Quit();
    }

    void run(const std::vector<Step>& steps)
    {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& step = steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            if (step.kind == Step::keyboard_now) {
                fake.space_down = step.space_held;
            } else if (step.kind == Step::frame) {
                check_space_still_held(filter);
            } else {
                SDL_Event event = made(step.kind);
                EXPECT_EQ(SDL_PushEvent(&event) == 1, step.queued);
            }
        }
    }

    EventFilter filter;
};

TEST_F(EventFilterTest, ASpaceHeldAsTheFocusComesBackIsNoPressUntilLetGo)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"held all along: SDL's key-down for it is dropped, the next press counts",
         {keyboard(true), push(Step::focus_gained, true), push(Step::space_down, false),
          keyboard(false), push(Step::space_up, false), push(Step::space_down, true)}},
        {"not held at the focus: the first key-down is a press",
         {keyboard(false), push(Step::focus_gained, true), push(Step::space_down, true)}},
        {"let go and pressed again before SDL's key-down: asked again, a press",
         {keyboard(true), push(Step::focus_gained, true), keyboard(false),
          push(Step::space_down, true)}},
        {"its key-up ends the doubt: the next key-down counts without asking",
         {keyboard(true), push(Step::focus_gained, true), push(Step::space_up, false),
          push(Step::space_down, true)}},
        {"let go between frames, with no key-up: the frame's check ends the doubt",
         {keyboard(true), push(Step::focus_gained, true), push(Step::frame, false), keyboard(false),
          push(Step::frame, false), keyboard(true), push(Step::space_down, true)}},
        {"another key meanwhile counts and leaves the doubt",
         {keyboard(true), push(Step::focus_gained, true), push(Step::other_down, true),
          push(Step::space_down, false)}},
        {"auto-repeats never get in",
         {keyboard(false), push(Step::space_down, true), push(Step::space_repeat, false),
          push(Step::space_repeat, false)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        filter.space_held_on_return = false;
        run(c.steps);
    }
}

// Asked only where the focus came back with Space held: a steady game asks
// the window system nothing.
TEST_F(EventFilterTest, AsksTheKeyboardOnlyWhileInDoubt)
{
    run({keyboard(true), push(Step::space_down, true), push(Step::frame, false),
         push(Step::other_down, true), push(Step::space_up, false)});
    EXPECT_EQ(fake.space_asked, 0);
    run({push(Step::focus_gained, true), push(Step::frame, false), push(Step::frame, false)});
    EXPECT_EQ(fake.space_asked, 3);
}

// A quit never waits in the queue; the first says why, and a later one
// does not rewrite it.
TEST_F(EventFilterTest, AQuitIsTakenOnceWithWhyTheConnectionWasLost)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    fake.lost = "lost the connection to the test's window system";
    EXPECT_EQ(SDL_PushEvent(&quit), 0);
    fake.lost = "another reason";
    EXPECT_EQ(SDL_PushEvent(&quit), 0);
    EXPECT_EQ(filter.failure, "lost the connection to the test's window system");
    EXPECT_TRUE(take_quit_request(filter));
    EXPECT_FALSE(take_quit_request(filter));
}

}  // namespace
}  // namespace skimwing
