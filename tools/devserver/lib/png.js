'use strict';
// Small RGBA pictures drawn in code and written as PNG files (zlib from Node itself): the players'
// avatars and the gift pictures the test server serves. Each picture depends only on its seed, so a
// client downloading it twice gets the same bytes.

const zlib = require('zlib');

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(buffer) {
  let c = 0xffffffff;
  for (const byte of buffer) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

// `pixels`: width * height * 4 bytes, rows from the top.
function encodePng(width, height, pixels) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) {
    raw[y * (width * 4 + 1)] = 0;  // no filter
    pixels.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// A deterministic colour of a seed.
function hue(seed) {
  const h = ((seed * 137.508) % 360 + 360) % 360;
  const c = 0.55;
  const x = c * (1 - Math.abs(((h / 60) % 2) - 1));
  const [r, g, b] = h < 60 ? [c, x, 0] : h < 120 ? [x, c, 0] : h < 180 ? [0, c, x] : h < 240 ? [0, x, c] : h < 300 ? [x, 0, c] : [c, 0, x];
  const m = 0.25;
  return [r + m, g + m, b + m].map((v) => Math.round(v * 255));
}

function canvas(size) {
  const pixels = Buffer.alloc(size * size * 4);
  const put = (x, y, [r, g, b], a = 255) => {
    const i = (y * size + x) * 4;
    const src = a / 255;
    const dst = pixels[i + 3] / 255;
    const out = src + dst * (1 - src);
    if (out === 0) return;
    pixels[i] = Math.round((r * src + pixels[i] * dst * (1 - src)) / out);
    pixels[i + 1] = Math.round((g * src + pixels[i + 1] * dst * (1 - src)) / out);
    pixels[i + 2] = Math.round((b * src + pixels[i + 2] * dst * (1 - src)) / out);
    pixels[i + 3] = Math.round(out * 255);
  };
  // Coverage of a shape given by a signed distance (negative inside), one pixel of soft edge.
  const fill = (distance, colour) => {
    for (let y = 0; y < size; y++) {
      for (let x = 0; x < size; x++) {
        const d = distance(x + 0.5, y + 0.5);
        const a = Math.max(0, Math.min(1, 0.5 - d));
        if (a > 0) put(x, y, colour, Math.round(a * 255));
      }
    }
  };
  return { pixels, fill };
}

// A player's picture: a round badge in the seed's colour with a light head-and-shoulders figure.
function avatarPng(seed, size = 128) {
  const { pixels, fill } = canvas(size);
  const s = size / 128;
  const base = hue(seed);
  const light = base.map((v) => Math.min(255, v + 90));
  fill((x, y) => Math.hypot(x - 64 * s, y - 64 * s) - 63 * s, base);
  fill((x, y) => Math.hypot(x - 64 * s, y - 50 * s) - 22 * s, light);
  fill((x, y) => {
    const inBadge = Math.hypot(x - 64 * s, y - 64 * s) - 62 * s;
    const shoulders = Math.hypot((x - 64 * s) / 1.45, y - 122 * s) - 40 * s;
    return Math.max(inBadge, shoulders);
  }, light);
  return encodePng(size, size, pixels);
}

// A gift's picture: a wrapped box in the seed's colour with a ribbon.
function giftPng(seed, size = 128) {
  const { pixels, fill } = canvas(size);
  const s = size / 128;
  const base = hue(seed + 3);
  const ribbon = [245, 214, 120];
  const box = (cx, cy, hw, hh) => (x, y) => Math.max(Math.abs(x - cx * s) - hw * s, Math.abs(y - cy * s) - hh * s);
  fill(box(64, 80, 44, 36), base);
  fill(box(64, 40, 50, 12), base.map((v) => Math.min(255, v + 30)));
  fill(box(64, 72, 8, 46), ribbon);
  fill((x, y) => Math.hypot(x - 50 * s, y - 22 * s) - 12 * s, ribbon);
  fill((x, y) => Math.hypot(x - 78 * s, y - 22 * s) - 12 * s, ribbon);
  return encodePng(size, size, pixels);
}

// A tournament's picture: a cup in the seed's colour on a light disc.
function trophyPng(seed, size = 128) {
  const { pixels, fill } = canvas(size);
  const s = size / 128;
  const base = hue(seed + 7);
  fill((x, y) => Math.hypot(x - 64 * s, y - 64 * s) - 62 * s, [236, 232, 218]);
  const bowl = (x, y) => Math.max(Math.hypot(x - 64 * s, y - 44 * s) - 30 * s, 44 * s - y);
  fill((x, y) => Math.min(bowl(x, y), Math.max(Math.abs(x - 64 * s) - 30 * s, Math.abs(y - 38 * s) - 8 * s)), base);
  fill((x, y) => Math.max(Math.abs(x - 64 * s) - 6 * s, Math.abs(y - 84 * s) - 12 * s), base);
  fill((x, y) => Math.max(Math.abs(x - 64 * s) - 24 * s, Math.abs(y - 100 * s) - 6 * s), base.map((v) => Math.max(0, v - 40)));
  return encodePng(size, size, pixels);
}

module.exports = { encodePng, avatarPng, giftPng, trophyPng, crc32 };
