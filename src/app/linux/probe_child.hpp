// What a renderer probe holds on Linux. Internal to renderer_probe.cpp;
// the tests of the probe include it as well, to see the child it starts.
#pragma once

#include "renderer_probe.hpp"

namespace skimwing {

// A child process and the pipe it answers through.
struct RendererProbe {
    int child = -1;
    int answer = -1;
    // No device here could run the accelerated renderer on a graphics
    // processor, so nothing was asked: it would be a software rasteriser.
    bool nothing_to_ask = false;
    // The test gave the answer (test_seam.hpp): nothing was asked either.
    bool answered_by_test = false;
    GraphicsVerdict test_answer = GraphicsVerdict::no_acceleration;
};

}  // namespace skimwing
