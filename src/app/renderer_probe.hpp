// The renderer probe: the question "would SDL's accelerated renderer run on
// a real graphics processor here?", put at start-up in a way that leaves
// the game itself free of whatever the answer costs to find out (see
// renderer_choice.hpp). How it is asked differs by system, and so does what
// a probe holds while it runs: only its own implementation file knows, the
// callers hold a pointer. One implementation file per system, chosen in
// CMakeLists.txt. Starting, reaping and stopping are for the desktops'
// probes, which run apart (a child process, a program of its own) and are
// asked while SDL starts; the page's holds nothing while it asks, and does
// nothing there, since the screen, the same on every system, calls them.
#pragma once

namespace skimwing {

// What the renderer probe found out about the accelerated renderer.
enum class GraphicsVerdict : char {
    real_gpu = 'g',         // it runs on a graphics processor
    software_gl = 's',      // it would be a software rasteriser
    no_acceleration = 'n',  // none can be made, or the question went unanswered
};

// A probe while it runs, and what is left of it afterwards.
struct RendererProbe;

// Starts asking, where the machine has anything that could answer. Called
// by start-up before SDL starts, so that the question can be answered while
// SDL starts and the window opens. Returns the probe's record, made here
// and freed by stop_renderer_probe, or nullptr (nothing needs holding, or
// no probe could start); every function below takes either.
RendererProbe* start_renderer_probe();

// The answer, waited for a bounded time. Called once, by the renderer's
// choice (create_chosen_renderer). The probe asks nothing more afterwards;
// what is left of it goes with reap_renderer_probe and stop_renderer_probe.
GraphicsVerdict await_renderer_probe(RendererProbe* probe);

// Tidies up after a probe that has ended, without waiting: called once a
// frame while the game runs. True once nothing is left of it but the record.
bool reap_renderer_probe(RendererProbe* probe);

// Ends a probe that may still run, frees its record and sets `probe` to
// nullptr; safe to call again. Called at shutdown; a child that takes a
// moment to go is not waited for where the system lets it be left.
void stop_renderer_probe(RendererProbe*& probe);

}  // namespace skimwing
