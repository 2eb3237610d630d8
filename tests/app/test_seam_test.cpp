// The desktops' test seam: the state line the scripts wait on, rewritten in
// place after every game frame, and its count of flaps.
#include "game_frame.hpp"
#include "step_frame.hpp"
#include "test_seam.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>

namespace skimwing {
namespace {

struct StateFile {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("skimwing-state-" + std::to_string(std::rand()));
    // putenv, which every C library of the desktops has: "NAME=" unsets
    // the variable on Windows and empties it elsewhere, which the seam
    // takes as unset. The text must stay while it is set.
    std::string setting = "SKIMWING_TEST_STATE=" + path.string();
    StateFile()
    {
        putenv(setting.data());
        start_test_seam();
    }
    ~StateFile()
    {
        static char unset[] = "SKIMWING_TEST_STATE=";
        putenv(unset);
        start_test_seam();  // closes the file
        std::filesystem::remove(path);
    }

    // The whole file, which must be one line: the fields, spaces, a newline.
    std::string line() const
    {
        std::ifstream file(path, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        EXPECT_EQ(text.size(), 121U) << text;
        EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
        return text.substr(0, text.find_last_not_of(" \n") + 1);
    }
};

Game game;

std::string run_frame_with(const StateFile& state, std::initializer_list<InputEvent> events)
{
    testing::step_frame(game.state, std::span<const InputEvent>(events.begin(), events.size()));
    note_game_frame(game, 0);
    return state.line();
}

std::string field(const std::string& line, const std::string& key)
{
    const std::size_t at = line.find(key + "=");
    if (at == std::string::npos) {
        return "(none)";
    }
    const std::size_t start = at + key.size() + 1;
    return line.substr(start, line.find(' ', start) - start);
}

TEST(TestSeam, TellsEveryFrameAndCountsTheFlapsThatReachTheBird)
{
    const StateFile state;
    game.state = make_start_state(7);
    EXPECT_EQ(run_frame_with(state, {}), "frame=1 phase=idle score=0 bird_row=275 flaps=0");
    // The press that starts a game is its first flap.
    std::string line = run_frame_with(state, {SPACE_PRESS});
    EXPECT_EQ(field(line, "phase"), "playing");
    EXPECT_EQ(field(line, "flaps"), "1");
    for (int frame = 0; frame < 5; ++frame) {
        line = run_frame_with(state, {});
    }
    EXPECT_EQ(field(line, "frame"), "7");
    EXPECT_EQ(field(line, "flaps"), "1") << "gravity alone made a flap";
    // Two presses in one frame are one flap; a flap in the very next frame,
    // at the same speed as the one before, is another.
    EXPECT_EQ(field(run_frame_with(state, {SPACE_PRESS, SPACE_PRESS}), "flaps"), "2");
    EXPECT_EQ(field(run_frame_with(state, {SPACE_PRESS}), "flaps"), "3");
    // Left alone, the bird falls out of the picture: a crash is no flap.
    for (int frame = 0; frame < 200 && field(line, "phase") != "over"; ++frame) {
        line = run_frame_with(state, {});
    }
    EXPECT_EQ(field(line, "phase"), "over");
    EXPECT_EQ(field(line, "flaps"), "3");
    EXPECT_EQ(field(run_frame_with(state, {}), "phase"), "over");
    // A press in the crash scene starts a game again, with a flap.
    line = run_frame_with(state, {SPACE_PRESS});
    EXPECT_EQ(field(line, "phase"), "playing");
    EXPECT_EQ(field(line, "flaps"), "4");
    EXPECT_EQ(field(line, "score"), "0");
}

}  // namespace
}  // namespace skimwing
