// The samples' pages (build-web/samples/NAME/), for the caller to compare
// with the native samples' frames:
//   node sample_pages.mjs BASE_URL OUT_DIR
// BASE_URL serves build-web/samples/. For each sample it writes NAME.png
// (the canvas's drawing buffer at the end of a run of the query's frames),
// NAME.size (its WxH) and NAME.env (the native settings that end on the
// same frame); for camera also camera_keys.*, the frame after keys pressed
// in the page. It checks on its own what needs no native frame: each run
// ends with exit code 0 and the page says so; the page's on-screen keys
// are the keys the sample reads; Esc pressed in the page ends a sample that
// runs on (exit code 0); where a sample names a pixel that must show its
// clear colour (the stencil mirror: below the mirror's front edge, where the
// reflection would fall if the stencil did not stop it), it does.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser } from './launch_browser.mjs';
import { pixelAt, saveCanvas, sleep, waitForExit, waitForFirstFrame } from './page_helpers.mjs';

const [baseUrl, outDir] = process.argv.slice(2);
if (!baseUrl || !outDir) {
  console.error('usage: node sample_pages.mjs BASE_URL OUT_DIR');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });

const kCameraScript = 'left@2,left@4,up@6,up@8,up@10,a@12';
const samples = [
  { name: 'triangle', query: 'frames=1', keys: ['escape'] },
  { name: 'turning_mesh', query: 'frames=30', keys: ['escape'] },
  { name: 'lights', query: 'frames=1', keys: ['escape'] },
  { name: 'textured_cube', query: 'frames=1', keys: ['escape'] },
  { name: 'paint_mesh', query: 'frames=1', keys: ['escape'] },
  { name: 'light_mapped_wall', query: 'frames=1', keys: ['escape'] },
  { name: 'camera', query: `keys=${kCameraScript}&frames=14`,
    keys: ['left', 'right', 'up', 'down', 'a', 'z', 'space', 'escape'] },
  { name: 'hud', query: 'frames=1', keys: ['escape'] },
  // (355, 345) of the 624x441 frame, as a point of the view: x from the
  // centre in units of the height (the field of view is vertical), y as a
  // fraction of the height.
  { name: 'stencil_mirror', query: 'frames=2', keys: ['escape'],
    clear: { at: [(355.5 - 312) / 441, 345.5 / 441], rgb: [14, 16, 24] } },
];
// The query's names are the settings' (query.js).
const nativeEnv = (query) => query.split('&').map((part) => {
  const [key, value] = part.split('=');
  return `PELTO_${key.toUpperCase()}=${value}`;
}).join(' ');

const failures = [];
function check(ok, what) {
  if (!ok) failures.push(what);
}

async function open(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1 });
  const logs = [];
  page.on('console', (message) => logs.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => logs.push(`page error: ${error.message}`));
  await page.goto(url);
  return { page, logs };
}

const browser = await launchBrowser();
try {
  for (const sample of samples) {
    const url = `${baseUrl}/${sample.name}/index.html`;

    // A scripted run: ends by itself on the frame the native run ends on.
    const { page, logs } = await open(browser, `${url}?${sample.query}`);
    const code = await waitForExit(page);
    check(code === 0, `${sample.name}: exit code ${code}\n${logs.join('\n')}`);
    check(await page.evaluate(() => document.getElementById('ended')?.hidden === false),
          `${sample.name}: the page does not say that the program has ended`);
    const keys = await page.evaluate(
        () => Array.from(document.querySelectorAll('[data-key]'), (e) => e.dataset.key));
    check(keys.join(' ') === sample.keys.join(' '),
          `${sample.name}: on-screen keys "${keys.join(' ')}", not "${sample.keys.join(' ')}"`);
    const frame = await saveCanvas(page, join(outDir, sample.name));
    if (sample.clear) {
      const x = Math.floor(frame.width / 2 + sample.clear.at[0] * frame.height);
      const y = Math.floor(sample.clear.at[1] * frame.height);
      const rgb = await pixelAt(page, frame.png, x, y);
      check(rgb.every((c, i) => Math.abs(c - sample.clear.rgb[i]) <= 2),
            `${sample.name}: (${x}, ${y}) is ${rgb.join(',')}, not the clear colour ` +
            `${sample.clear.rgb.join(',')}`);
      console.log(`${sample.name}: (${x}, ${y}) of the canvas is ${rgb.join(',')}`);
    }
    writeFileSync(join(outDir, `${sample.name}.env`), `${nativeEnv(sample.query)}\n`);
    console.log(`${sample.name}: ${frame.width}x${frame.height} canvas, exit code ${code}`);
    await page.close();

    // A run that goes on until Esc is pressed in the page.
    const live = await open(browser, url);
    await waitForFirstFrame(live.page);
    await live.page.focus('#canvas');
    if (sample.name === 'camera') {
      for (const key of ['ArrowLeft', 'ArrowLeft', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'KeyA']) {
        await live.page.keyboard.press(key);
        await sleep(100);
      }
      await sleep(500);
      await saveCanvas(live.page, join(outDir, 'camera_keys'));
      writeFileSync(join(outDir, 'camera_keys.env'),
                    `PELTO_KEYS=${kCameraScript} PELTO_FRAMES=14\n`);
    }
    await live.page.keyboard.press('Escape');
    let liveCode;
    try {
      liveCode = await waitForExit(live.page, 10000);
    } catch (e) {
      liveCode = `none within 10 s (${e.message})`;
    }
    check(liveCode === 0, `${sample.name}: Esc in the page: exit code ${liveCode}\n` +
                          live.logs.join('\n'));
    console.log(`${sample.name}: Esc in the page ended it with exit code ${liveCode}`);
    await live.page.close();
  }
} finally {
  await browser.close();
}
for (const failure of failures) console.error(`FAIL: ${failure}`);
process.exit(failures.length > 0 ? 1 : 0);
