// What the page tests share: waiting for the page's states, reading the
// canvas's drawing buffer (not a screenshot: overlays and the browser's
// scaling stay out of it), and counting presents.
import { writeFileSync } from 'node:fs';

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The first frame is on the canvas: the page stops saying "Loading…".
export async function waitForFirstFrame(page) {
  await page.waitForFunction(() => document.getElementById('loading')?.hidden !== false &&
                                   performance.getEntriesByName('pelto-first-frame').length > 0,
                             { timeout: 30000 });
  await sleep(100);  // a page that says nothing of loading has drawn a frame by now
}

export async function waitForExit(page, timeout = 60000) {
  await page.waitForFunction(() => window.peltoExitCode !== undefined, { timeout });
  return page.evaluate(() => window.peltoExitCode);
}

// The canvas's pixels as PNG bytes, and its drawing buffer's size.
export async function canvasFrame(page) {
  const { data, width, height } = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return { data: canvas.toDataURL('image/png'), width: canvas.width, height: canvas.height };
  });
  return { png: Buffer.from(data.split(',')[1], 'base64'), width, height };
}

// The fraction of pixels that differ by more than 8/255 in a channel
// between two frames of the same size (PNG bytes), worked out in the page.
export async function differingFraction(page, first, second) {
  return page.evaluate(async (a, b) => {
    const pixels = async (data) => {
      const image = new Image();
      image.src = `data:image/png;base64,${data}`;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, image.width, image.height).data;
    };
    const [p, q] = [await pixels(a), await pixels(b)];
    if (p.length !== q.length) return 1;
    let differing = 0;
    for (let i = 0; i < p.length; i += 4) {
      if (Math.abs(p[i] - q[i]) > 8 || Math.abs(p[i + 1] - q[i + 1]) > 8 ||
          Math.abs(p[i + 2] - q[i + 2]) > 8) ++differing;
    }
    return differing / (p.length / 4);
  }, first.toString('base64'), second.toString('base64'));
}

// The RGB of pixel (x, y), from the top left, of a frame (PNG bytes),
// decoded in the page.
export async function pixelAt(page, png, x, y) {
  return page.evaluate(async (data, px, py) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return Array.from(context.getImageData(px, py, 1, 1).data.slice(0, 3));
  }, png.toString('base64'), x, y);
}

// Saves the canvas as PATH.png with its size in PATH.size ("WxH").
export async function saveCanvas(page, path) {
  const frame = await canvasFrame(page);
  writeFileSync(`${path}.png`, frame.png);
  writeFileSync(`${path}.size`, `${frame.width}x${frame.height}\n`);
  return frame;
}

// Counts the copies of the back buffer to the canvas (one per present) in
// window.presents, from before the page's own scripts run.
export async function countPresents(page) {
  await page.evaluateOnNewDocument(() => {
    window.presents = 0;
    const blit = WebGL2RenderingContext.prototype.blitFramebuffer;
    WebGL2RenderingContext.prototype.blitFramebuffer = function (...args) {
      window.presents += 1;
      return blit.apply(this, args);
    };
  });
}

// A site file's name without its content hash: pelto.0123456789ab.wasm is
// pelto.wasm.
export const plainName = (url) => new URL(url).pathname.replace(/.*\//, '')
    .replace(/\.[0-9a-f]{12}(\.\w+)$/, '$1');

// Collects console errors and failed requests of a page.
export function watchProblems(page) {
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('requestfailed', (request) => problems.push(`failed request: ${request.url()}`));
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  return problems;
}
