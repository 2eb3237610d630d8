// The rules' settings the browser tests count with, as src/game/settings.hpp
// has them (so that a changed setting moves the checks too), and the frame
// the rules give for a game's end.
import { readFileSync } from "node:fs";

const settings = Object.fromEntries(
  [...readFileSync(new URL("../../src/game/settings.hpp", import.meta.url), "utf8")
    .matchAll(/constexpr (?:int|double) (\w+) = ([\d.]+);/g)]
    .map(([, name, value]) => [name, Number(value)]));
export const { WIDTH, HEIGHT, FPS, GRAVITY, JUMP_HEIGHT, PIPE_SCROLL_SPEED } = settings;
export const GAME_OVER_COLOUR = [150, 75, 0];
export const PHASE = { idle: 0, playing: 1, over: 2 };

// The game frame, counted from the one in which Space starts the game, in
// which the bird falls out of the picture when nothing else is pressed: a
// flap in each of the game frames `flaps` (1 is the one that starts the
// game), then gravity, as the rules count them. The first column is still
// far to the right by then.
export function framesUntilTheBirdFallsOut(flaps = [1]) {
  let y = HEIGHT / 2;
  let velocity = 0;
  let frames = 0;
  do {
    ++frames;
    if (flaps.includes(frames)) velocity = -JUMP_HEIGHT;
    y += velocity;
    velocity += GRAVITY;
  } while (y >= 0 && y <= HEIGHT);
  return frames;
}
