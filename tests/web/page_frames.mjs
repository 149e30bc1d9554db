// Frames from the page, for the caller to compare with native ones:
//   node page_frames.mjs URL OUT_DIR
// For each frame NAME it writes NAME.png (the canvas's drawing buffer),
// NAME.size (its WxH, the client size the native side must render at) and
// NAME.env (the native settings of the same run, which must end on the
// same frame) or NAME.sequence (settings whose run must hold that frame
// somewhere). It checks on its own what needs no native frame: the canvas
// fits the viewport and its drawing buffer is its CSS box in device pixels;
// the run ends with exit code 0, says so on the page and logs its stats
// line with console.log; on a touch phone, nothing changes untouched and
// holding [data-key=right] turns the view without taking the focus.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser } from './launch_browser.mjs';
import { canvasFrame, saveCanvas, sleep, waitForExit, waitForFirstFrame } from './page_helpers.mjs';

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node page_frames.mjs URL OUT_DIR');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });

const views = [
  { name: 'default', query: 'time=1000&frames=1', env: 'PELTO_TIME=1000 PELTO_FRAMES=1' },
  { name: 'ortho', query: 'time=1000&keys=space@1&frames=120',
    env: 'PELTO_TIME=1000 PELTO_KEYS=space@1 PELTO_FRAMES=120' },
  { name: 'turn', query: 'time=1000&keys=right@1-60&frames=60',
    env: 'PELTO_TIME=1000 PELTO_KEYS=right@1-60 PELTO_FRAMES=60' },
];
const screens = [
  { label: 'dpr1', viewport: { width: 1280, height: 800, deviceScaleFactor: 1 } },
  { label: 'dpr2', viewport: { width: 800, height: 600, deviceScaleFactor: 2 } },
];

const failures = [];
function check(ok, what) {
  if (!ok) failures.push(what);
}

// The canvas lies inside the viewport and draws one buffer pixel per device pixel.
async function checkFit(page, label) {
  const fit = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return { left: box.left, top: box.top, right: box.right, bottom: box.bottom,
             cssWidth: box.width, cssHeight: box.height, width: canvas.width,
             height: canvas.height, ratio: window.devicePixelRatio,
             viewWidth: window.innerWidth, viewHeight: window.innerHeight };
  });
  const text = JSON.stringify(fit);
  check(fit.left >= 0 && fit.top >= 0 && fit.right <= fit.viewWidth + 0.5 &&
        fit.bottom <= fit.viewHeight + 0.5, `${label}: the canvas is not inside the viewport ${text}`);
  check(Math.abs(fit.cssWidth * fit.ratio - fit.width) < 1 &&
        Math.abs(fit.cssHeight * fit.ratio - fit.height) < 1,
        `${label}: the drawing buffer is not the CSS box in device pixels ${text}`);
  check(Math.abs(fit.width / fit.height - 624 / 441) < 0.01, `${label}: not 624:441 ${text}`);
  return fit;
}

const browser = await launchBrowser();
try {
  for (const screen of screens) {
    for (const view of views) {
      const label = `${view.name}.${screen.label}`;
      const page = await browser.newPage();
      await page.setViewport(screen.viewport);
      const logs = [];
      page.on('console', (message) => logs.push(`${message.type()}: ${message.text()}`));
      await page.goto(`${url}?${view.query}&stats=1`);
      const code = await waitForExit(page);
      check(code === 0, `${label}: exit code ${code}`);
      const frames = view.query.match(/frames=(\d+)/)[1];
      check(logs.some((line) => line.startsWith(`log: pelto: frames=${frames} first_frame_ms=`)),
            `${label}: no stats line for ${frames} frames through console.log:\n${logs.join('\n')}`);
      check(await page.evaluate(() => document.getElementById('ended')?.hidden === false),
            `${label}: the page does not say that the run has ended`);
      const fit = await checkFit(page, label);
      await saveCanvas(page, join(outDir, label));
      writeFileSync(join(outDir, `${label}.env`), `${view.env}\n`);
      console.log(`${label}: ${fit.width}x${fit.height} canvas, exit code ${code}`);
      await page.close();
    }
  }

  // A phone held upright: the canvas fits its width; the view stays still
  // untouched, and turns while [data-key=right] is held by touch.
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                           hasTouch: true });
  await page.goto(`${url}?time=1000`);
  await waitForFirstFrame(page);
  const fit = await checkFit(page, 'phone');
  check(fit.cssWidth >= 380, `phone: the canvas does not fill the width (${fit.cssWidth} px)`);
  const control = await page.$('[data-key=right]');
  const box = control && (await control.boundingBox());
  check(box !== null && box.y + box.height <= 844, 'phone: no visible [data-key=right] control');
  if (box) {
    const focused = () => page.evaluate(() => document.activeElement.id);
    const before = await focused();
    const still = await canvasFrame(page);
    await sleep(700);
    const untouched = await canvasFrame(page);
    check(still.png.equals(untouched.png), 'phone: the view changed with nothing held');
    await page.touchscreen.touchStart(box.x + box.width / 2, box.y + box.height / 2);
    await sleep(800);
    check(await page.evaluate(() => document.querySelector('[data-key=right]').matches('.held')),
          'phone: the control does not show that it is held');
    await page.touchscreen.touchEnd();
    await sleep(300);
    check((await focused()) === before, `phone: the control took the focus from "${before}"`);
    const turned = await saveCanvas(page, join(outDir, 'phone'));
    check(!turned.png.equals(untouched.png), 'phone: holding [data-key=right] did not turn the view');
    writeFileSync(join(outDir, 'phone.sequence'), 'PELTO_TIME=1000 PELTO_KEYS=right@1-400 PELTO_FRAMES=400\n');
    console.log(`phone: ${fit.width}x${fit.height} canvas, ${fit.cssWidth} CSS px wide`);

    // Two fingers hold two keys at once; each is let go with its own finger.
    await page.evaluate(() => {
      window.keyCalls = [];
      const feed = Module._pelto_web_key;
      Module._pelto_web_key = (key, down) => {
        window.keyCalls.push(`${key}:${down}`);
        return feed(key, down);
      };
    });
    const centre = async (key) => {
      const b = await (await page.$(`[data-key=${key}]`)).boundingBox();
      return [b.x + b.width / 2, b.y + b.height / 2];
    };
    const up = await page.touchscreen.touchStart(...(await centre('up')));
    const left = await page.touchscreen.touchStart(...(await centre('left')));
    await sleep(300);
    await up.end();
    await sleep(100);
    await left.end();
    await sleep(100);
    const calls = await page.evaluate(() => window.keyCalls.join(' '));
    // VK_UP 38, VK_LEFT 37
    check(calls === '38:1 37:1 38:0 37:0', `phone: two fingers fed the keys as "${calls}"`);
    check((await focused()) === before, 'phone: two fingers took the focus');
    console.log(`phone: two fingers: ${calls}`);
  }
  await page.close();
} finally {
  await browser.close();
}
for (const failure of failures) console.error(`FAIL: ${failure}`);
process.exit(failures.length > 0 ? 1 : 0);
