// bench/web's measurements in the system's chromium (headless, real time),
// the viewer's page against the hand-written page of this folder:
//   node measure.mjs startup SITE_URL BASELINE_URL RUNS
//     the first frame of the viewer's page, of the hand-written page (at
//     the page's canvas size, with at least its first frame's triangles) and
//     of the bare page, each up to the point where the GPU has finished it (a
//     pixel read back after the first copy to the canvas; the bare page's
//     clear and read), the three alternating, one warm-up each, then RUNS;
//     prints medians, with the viewer's 'pelto-first-frame' mark and its
//     longest main-thread task after its context was made.
//   node measure.mjs frames SITE_URL BASELINE_URL RUNS SECONDS
//     at each screen size, the frames the browser paints (its animation
//     frames, counted in the page) and the copies to the canvas (presents)
//     over SECONDS while the view turns, the two pages alternating; the
//     hand-written page draws at least the viewer's triangles a frame, at
//     the viewer's canvas size. Prints the table, the two pages' triangles,
//     texels and context attributes, and the checked lines (among them that
//     each page's picture on screen changed over each measured stretch).
// BASELINE_URL serves index.html, bare.html, tile.bmp and chara.png.
import { launchBrowser } from '../../tests/web/launch_browser.mjs';

const [mode, siteUrl, baselineUrl, runsText, secondsText] = process.argv.slice(2);
const runs = Number(runsText);
const seconds = Number(secondsText);
if (!['startup', 'frames'].includes(mode) || !siteUrl || !baselineUrl || !(runs > 0) ||
    (mode === 'frames' && !(seconds > 0))) {
  console.error('usage: node measure.mjs startup SITE_URL BASELINE_URL RUNS | ' +
                'frames SITE_URL BASELINE_URL RUNS SECONDS');
  process.exit(2);
}
const site = siteUrl.replace(/\/?$/, '/');
const baseline = baselineUrl.replace(/\/?$/, '/');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const kScreens = [
  { label: '1280x800@1', viewport: { width: 1280, height: 800, deviceScaleFactor: 1 } },
  { label: '768x1024@2', viewport: { width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true } },
  { label: '844x390@3', viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
  { label: '390x844@3', viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
  { label: '1920x1080@2', viewport: { width: 1920, height: 1080, deviceScaleFactor: 2 } },
];

// Runs in every page before its own scripts, the same for all: counts
// animation frames (painted) and copies to the canvas (presents), the
// triangles of the last frame and the texels of every texture made; at the
// first copy it reads one pixel back, which returns once the GPU has done
// everything before it, and notes the time and the context's attributes.
// A 5 ms timer notes the main thread's busy stretches (headless chromium
// reports no long tasks).
function instrument() {
  const probe = { painted: 0, presents: 0, frameTriangles: 0, triangles: 0, texels: 0,
                  frameDoneMs: null, contextMs: null, attributes: null, gaps: [] };
  window.benchProbe = probe;
  const tick = () => {
    probe.painted += 1;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  let last = performance.now();
  setInterval(() => {
    const now = performance.now();
    if (now - last > 20) probe.gaps.push({ start: last, end: now });
    last = now;
  }, 5);

  const gl = WebGL2RenderingContext.prototype;
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
    const context = getContext.call(this, type, ...rest);
    if (type === 'webgl2' && context && probe.contextMs === null) probe.contextMs = performance.now();
    return context;
  };
  const trianglesOf = (context, mode, count) => {
    if (mode === context.TRIANGLES) return Math.floor(count / 3);
    if (mode === context.TRIANGLE_STRIP || mode === context.TRIANGLE_FAN) return Math.max(0, count - 2);
    return 0;
  };
  const { drawArrays, drawElements, texImage2D, texStorage2D, blitFramebuffer } = gl;
  gl.drawArrays = function (mode, first, count) {
    probe.frameTriangles += trianglesOf(this, mode, count);
    return drawArrays.apply(this, arguments);
  };
  gl.drawElements = function (mode, count) {
    probe.frameTriangles += trianglesOf(this, mode, count);
    return drawElements.apply(this, arguments);
  };
  gl.texImage2D = function (...args) {
    const source = args[args.length - 1];
    probe.texels += args.length >= 8 ? args[3] * args[4] : source.width * source.height;
    return texImage2D.apply(this, args);
  };
  gl.texStorage2D = function (target, levels, format, width, height) {
    for (let level = 0; level < levels; ++level) {
      probe.texels += Math.max(1, width >> level) * Math.max(1, height >> level);
    }
    return texStorage2D.apply(this, arguments);
  };
  gl.blitFramebuffer = function () {
    const result = blitFramebuffer.apply(this, arguments);
    probe.presents += 1;
    probe.triangles = probe.frameTriangles;
    probe.frameTriangles = 0;
    if (probe.frameDoneMs === null) {
      this.readPixels(0, 0, 1, 1, this.RGBA, this.UNSIGNED_BYTE, new Uint8Array(4));
      probe.frameDoneMs = performance.now();
      probe.attributes = this.getContextAttributes();
    }
    return result;
  };
}

async function open(browser, viewport, url, mark) {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  await page.evaluateOnNewDocument(instrument);
  await page.goto(url);
  await page.waitForFunction((name) => performance.getEntriesByName(name).length > 0,
                             { timeout: 60000, polling: 20 }, mark).catch(() => {
    throw new Error(`${url}: no '${mark}' mark within 60 s`);
  });
  return page;
}

const probeOf = (page) => page.evaluate(() => ({ ...window.benchProbe,
  canvas: (({ width, height }) => ({ width, height }))(document.querySelector('canvas')) }));
const markOf = (page, name) => page.evaluate((mark) =>
  performance.getEntriesByName(mark)[0].startTime, name);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// The frame of a page: waits until its first frame is done on the GPU.
async function frameDone(page) {
  await page.waitForFunction(() => window.benchProbe.frameDoneMs !== null,
                             { timeout: 60000, polling: 20 });
  return probeOf(page);
}

async function startup(browser) {
  const rows = { page: [], mark: [], longest: [], baseline: [], bare: [] };
  for (let i = 0; i <= runs; ++i) {  // run 0 warms the browser and its cache
    const viewer = await open(browser, null, `${site}index.html?time=1000`, 'pelto-first-frame');
    const probe = await frameDone(viewer);
    const mark = await markOf(viewer, 'pelto-first-frame');
    let longest = 0;
    for (const gap of probe.gaps) {
      if (gap.end <= probe.contextMs || gap.start >= mark) continue;
      longest = Math.max(longest, gap.end - Math.max(gap.start, probe.contextMs));
    }
    await viewer.close();
    // The same frame: the page's canvas size and at least its triangles.
    const hand = await open(browser, null,
                            `${baseline}index.html?width=${probe.canvas.width}` +
                            `&height=${probe.canvas.height}&triangles=${probe.triangles}`,
                            'baseline-first-frame');
    const handProbe = await frameDone(hand);
    await hand.close();
    const bare = await open(browser, null, `${baseline}bare.html`, 'bare-first-frame');
    const bareMs = await markOf(bare, 'bare-first-frame');
    await bare.close();
    if (i === 0) continue;
    rows.page.push(probe.frameDoneMs);
    rows.mark.push(mark);
    rows.longest.push(longest);
    rows.baseline.push(handProbe.frameDoneMs);
    rows.bare.push(bareMs);
  }
  const m = Object.fromEntries(Object.entries(rows).map(([key, values]) => [key, median(values)]));
  console.log(`page_frame_done_ms=${m.page.toFixed(1)} page_mark_ms=${m.mark.toFixed(1)} ` +
              `baseline_frame_done_ms=${m.baseline.toFixed(1)} bare_ms=${m.bare.toFixed(1)} ` +
              `longest_task_after_context_ms=${m.longest.toFixed(1)} runs=${runs}`);
}

// The canvas as the screen shows it (what the compositor put there).
async function canvasOnScreen(page) {
  const clip = await page.evaluate(() => {
    const box = document.querySelector('canvas').getBoundingClientRect();
    return { x: box.left, y: box.top, width: box.width, height: box.height };
  });
  return page.screenshot({ clip, encoding: 'base64' });
}

// Painted frames and presents a second over the measured stretch, and
// whether the picture on screen changed over it: an animation frame runs
// whether or not what the page drew reaches the screen, so a page whose
// frames are not shown would count as fast.
async function rates(page) {
  await sleep(1000);  // past start-up
  const before = await canvasOnScreen(page);
  const start = await probeOf(page);
  await sleep(seconds * 1000);
  const end = await probeOf(page);
  const after = await canvasOnScreen(page);
  return { painted: (end.painted - start.painted) / seconds,
           presents: (end.presents - start.presents) / seconds, probe: end,
           onScreen: before !== after };
}

async function frames(browser) {
  const results = kScreens.map(() => ({ page: [], pagePresents: [], hand: [], handPresents: [],
                                        pageTriangles: 0, handTriangles: Infinity, pageTexels: 0,
                                        handTexels: Infinity, canvas: '' }));
  const onScreen = { page: true, hand: true };
  let attributes = null;
  for (let run = 0; run < runs; ++run) {
    for (const [index, screen] of kScreens.entries()) {
      const result = results[index];
      const viewer = await open(browser, screen.viewport,
                                `${site}index.html?time=1000&keys=right@1-1000000`, 'pelto-first-frame');
      const shown = await rates(viewer);
      await viewer.close();
      const { canvas, triangles, texels } = shown.probe;
      const hand = await open(browser, screen.viewport,
                              `${baseline}index.html?width=${canvas.width}&height=${canvas.height}` +
                              `&triangles=${triangles}`, 'baseline-first-frame');
      const handShown = await rates(hand);
      await hand.close();
      result.page.push(shown.painted);
      result.pagePresents.push(shown.presents);
      result.hand.push(handShown.painted);
      result.handPresents.push(handShown.presents);
      // The viewer's heaviest frame against the hand-written page's lightest.
      result.pageTriangles = Math.max(result.pageTriangles, triangles);
      result.handTriangles = Math.min(result.handTriangles, handShown.probe.triangles);
      result.pageTexels = Math.max(result.pageTexels, texels);
      result.handTexels = Math.min(result.handTexels, handShown.probe.texels);
      result.canvas = `${canvas.width}x${canvas.height}`;
      attributes ??= { page: shown.probe.attributes, hand: handShown.probe.attributes };
      onScreen.page &&= shown.onScreen;
      onScreen.hand &&= handShown.onScreen;
      console.error(`  ${screen.label}: page ${shown.painted.toFixed(1)} shown / ` +
                    `${shown.presents.toFixed(1)} presents a second; hand-written ` +
                    `${handShown.painted.toFixed(1)} / ${handShown.presents.toFixed(1)}`);
    }
  }

  const row = (cells) => cells.map((cell, k) => (k === 0 ? cell.padEnd(13) : cell.padStart(k === 1 ? 11 : 10))).join(' ');
  console.log(`Frames a second, medians of ${runs} runs of ${seconds} s, the view turning ` +
              '(shown: animation frames the browser ran; presents: copies to the canvas):');
  console.log(row(['screen', 'canvas', 'page shown', 'presents', 'hand shown', 'presents', 'ratio']));
  const checks = [];
  for (const [index, screen] of kScreens.entries()) {
    const r = results[index];
    const page = median(r.page);
    const hand = median(r.hand);
    console.log(row([screen.label, r.canvas, page.toFixed(1), median(r.pagePresents).toFixed(1),
                     hand.toFixed(1), median(r.handPresents).toFixed(1), (page / hand).toFixed(2)]));
    checks.push(`  ${page >= 0.9 * hand ? 'ok  ' : 'OVER'} ${screen.label}: the page shows ` +
                `${page.toFixed(1)} fps >= 0.9 x the hand-written page's ${hand.toFixed(1)}`);
  }
  const pageTriangles = Math.max(...results.map((r) => r.pageTriangles));
  const handTriangles = Math.min(...results.map((r) => r.handTriangles));
  const pageTexels = Math.max(...results.map((r) => r.pageTexels));
  const handTexels = Math.min(...results.map((r) => r.handTexels));
  console.log('');
  console.log(`A frame: the page ${pageTriangles} triangles (its heaviest map), the hand-written ` +
              `page ${handTriangles} (its lightest); textures of ${pageTexels} and ${handTexels} texels.`);
  const text = (value) => JSON.stringify(value);
  console.log(`Context attributes: the page ${text(attributes.page)}`);
  console.log(`                    the hand-written page ${text(attributes.hand)}`);
  const sameAttributes = text(attributes.page) === text(attributes.hand);
  checks.unshift(`  ${handTriangles >= pageTriangles && handTexels >= pageTexels && sameAttributes
    ? 'ok  ' : 'OVER'} the hand-written page draws no fewer triangles (${handTriangles} >= ` +
                 `${pageTriangles}) and texels (${handTexels} >= ${pageTexels}), with the same ` +
                 `context attributes (${sameAttributes ? 'same' : 'they differ'})`);
  const said = (shows) => (shows ? 'changes' : 'stays the same');
  checks.unshift(`  ${onScreen.page && onScreen.hand ? 'ok  ' : 'OVER'} the picture on screen ` +
                 `changes over each measured stretch while the view turns: the page's ` +
                 `${said(onScreen.page)}, the hand-written page's ${said(onScreen.hand)}`);
  for (const line of checks) console.log(line);
}

const browser = await launchBrowser();
let status = 1;
try {
  await (mode === 'startup' ? startup(browser) : frames(browser));
  status = 0;
} catch (error) {
  console.error(`measure.mjs ${mode}: ${error.message}`);
} finally {
  await browser.close();
}
process.exit(status);
