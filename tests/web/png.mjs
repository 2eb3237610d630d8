// Reads the screenshots the browsers take, in node, the same for every
// engine: PNG of 8 bits a channel, RGB or RGBA, not interlaced, which is
// what Chromium, Firefox and WebKitGTK write.
import { inflateSync } from "node:zlib";

// Returns { width, height, rgba } with four bytes a pixel.
export function decodePng(png) {
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const compressed = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString("latin1", at + 4, at + 8);
    const data = png.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      const [depth, colour, , , interlace] = data.subarray(8);
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace) throw new Error(`a PNG of depth ${depth}, colour ${colour}`);
    } else if (type === "IDAT") {
      compressed.push(data);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(compressed));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = y * stride;
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? rows[out + x - channels] : 0;
      const up = y > 0 ? rows[out - stride + x] : 0;
      const corner = x >= channels && y > 0 ? rows[out - stride + x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - corner)];
        value += a <= b && a <= c ? left : b <= c ? up : corner;
      }
      rows[out + x] = value & 0xff;
    }
  }
  const rgba = new Uint8Array(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    for (let c = 0; c < channels; ++c) rgba[i * 4 + c] = rows[i * channels + c];
    if (channels === 3) rgba[i * 4 + 3] = 255;
  }
  return { width, height, rgba };
}

// How many pixels of `box` ({x, y, w, h}) in a decoded picture pass `test`,
// which gets their red, green and blue.
export function countPixels({ width, rgba }, box, test) {
  let count = 0;
  for (let y = box.y; y < box.y + box.h; ++y) {
    for (let x = box.x; x < box.x + box.w; ++x) {
      const i = (y * width + x) * 4;
      if (test(rgba[i], rgba[i + 1], rgba[i + 2])) ++count;
    }
  }
  return count;
}

// Whether a colour is within `tolerance` of `[r, g, b]` in every channel.
export const near = ([r, g, b], tolerance) => (x, y, z) =>
  Math.abs(x - r) <= tolerance && Math.abs(y - g) <= tolerance && Math.abs(z - b) <= tolerance;

// How many pixels of two pictures of one size differ by more than
// `tolerance` in any channel, and by how much at most.
export function pixelDifference(a, b, tolerance = 24) {
  if (a.width !== b.width || a.height !== b.height) {
    return { sizes: [a.width, a.height, b.width, b.height] };
  }
  let differing = 0;
  let largest = 0;
  for (let i = 0; i < a.rgba.length; i += 4) {
    const d = Math.max(Math.abs(a.rgba[i] - b.rgba[i]), Math.abs(a.rgba[i + 1] - b.rgba[i + 1]),
                       Math.abs(a.rgba[i + 2] - b.rgba[i + 2]));
    largest = Math.max(largest, d);
    if (d > tolerance) ++differing;
  }
  return { differing, largest, pixels: a.width * a.height };
}
