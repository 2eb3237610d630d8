// The rules' settings (src/game/settings.hpp) the browser tests count with,
// and the frame the rules give for a game's end.
export const WIDTH = 1000;
export const HEIGHT = 550;
export const FPS = 60;
export const GRAVITY = 0.3;
export const JUMP_HEIGHT = 5;
export const PIPE_SCROLL_SPEED = 5;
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
