// What bench/page.mjs and bench/page_steps.mjs put in a page before its
// own scripts (page.addInitScript): each is run in the page, not here.

// Put in every page before its own scripts: notes the moment of each
// picture drawn, once per animation frame (or, outside one, once per task),
// and what it was drawn with; the moment the page's script first drew on a
// canvas (firstDrawn, the page's clock then); and counts the animation
// frames that put in a new canvas or resized it but drew nothing on it
// (blank: such a canvas holds nothing). An animation frame's timestamp is
// when the browser began that frame, which can be long before its
// callbacks run: a frame begun while a long task (the program's start-up)
// held the page's thread runs after it with the time it was begun, so the
// first picture's timestamp says when the browser first wanted a frame, not
// when the picture came; firstDrawn says that.
export function countPictures() {
  const noted = { pictures: [], renderer: "-", blank: 0, firstDrawn: null };
  window.skimwingBench = noted;
  let frame = null;
  let last = null;
  const drawnOn = new Set();
  const showing = () => {
    const canvas = document.getElementById("canvas");
    return canvas && { canvas, shape: `${canvas.width}x${canvas.height}` };
  };
  const original = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => original((timestamp) => {
    frame = timestamp;
    const shown = showing();
    try {
      callback(timestamp);
    } finally {
      frame = null;
      const now = showing();
      if (now && (now.canvas !== shown?.canvas || now.shape !== shown?.shape) && !drawnOn.has(now.canvas)) {
        ++noted.blank;
      }
      drawnOn.clear();
    }
  });
  const drawn = (renderer) => {
    let token = frame;
    if (token === null) {
      token = noted.task ??= {};
      queueMicrotask(() => { noted.task = undefined; });
    }
    if (token === last) return;
    last = token;
    noted.firstDrawn ??= performance.now();
    // In an animation frame, its timestamp, as the page's pacer counts.
    noted.pictures.push(frame ?? performance.now());
    noted.renderer = renderer;
  };
  const watch = (prototype, names, renderer) => {
    if (!prototype) return;
    for (const name of names) {
      const call = prototype[name];
      prototype[name] = function (...values) {
        drawn(renderer);
        drawnOn.add(this.canvas);
        return call.apply(this, values);
      };
    }
  };
  watch(window.CanvasRenderingContext2D?.prototype, ["putImageData", "drawImage"], "software");
  for (const context of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    watch(context?.prototype, ["clear", "drawArrays", "drawElements"], "webgl");
  }
}

// For page-webgl, in the game's page: what the page answers about WebGL
// (asked once its first picture shows) is replaced, when it comes, by a
// name that is no software rasteriser's, so the game's own choice moves to
// WebGL then, as on a machine with a graphics processor
// (src/app/web/renderer_probe.cpp). With `atOnce`, the name is there from the
// start, for builds that asked while their files loaded and read the
// answer at start-up.
export function pretendGraphicsProcessor(atOnce = false) {
  let module;
  Object.defineProperty(window, "Module", {
    configurable: true,
    get: () => module,
    set: (value) => {
      module = value;
      if (value && !Object.getOwnPropertyDescriptor(value, "webglRenderer")?.get) {
        let answered = false;
        Object.defineProperty(value, "webglRenderer", {
          get: () => (answered || atOnce ? "WebGL, as the bench asks" : undefined),
          set: (name) => { answered = typeof name === "string"; },
          configurable: true,
        });
      }
    },
  });
}
