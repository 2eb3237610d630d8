// Reading the page's screenshots, shared by the browser test and the
// page's measurements (tools/web/measure.mjs). Each runs in the page, which
// decodes PNGs itself.

// The mean difference, per channel and pixel, between `png`, a screenshot
// at device scale `scale`, and `native`, the 1000 x 550 picture enlarged
// `scale` times pixel by pixel, over `box` (in the picture's own pixels).
// A picture drawn in the device's pixels comes near 1; one drawn at CSS
// pixels and stretched by the browser, much higher.
export async function softness(page, png, native, scale, box) {
  return page.evaluate(
    async ([base64, nativeBase64, factor, area]) => {
      const pixels = async (data, x, y, w, h) => {
        const blob = await (await fetch(`data:image/png;base64,${data}`)).blob();
        const bitmap = await createImageBitmap(blob);
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext("2d");
        context.drawImage(bitmap, 0, 0);
        return context.getImageData(x, y, w, h).data;
      };
      const w = area.w * factor;
      const h = area.h * factor;
      const shot = await pixels(base64, area.x * factor, area.y * factor, w, h);
      const picture = await pixels(nativeBase64, area.x, area.y, area.w, area.h);
      let sum = 0;
      for (let y = 0; y < h; ++y) {
        for (let x = 0; x < w; ++x) {
          const a = (y * w + x) * 4;
          const b = (Math.floor(y / factor) * area.w + Math.floor(x / factor)) * 4;
          for (let c = 0; c < 3; ++c) sum += Math.abs(shot[a + c] - picture[b + c]);
        }
      }
      return sum / (w * h * 3);
    },
    [png.toString("base64"), native.toString("base64"), scale, box],
  );
}

// The bird, and the score line, in the idle picture (docs/screenshot-idle.png).
export const BIRD_BOX = { x: 50, y: 250, w: 100, h: 80 };
export const SCORE_BOX = { x: 0, y: 0, w: 200, h: 50 };
