// Presses keys in the page through the DevTools protocol (puppeteer-core
// driving the system's chromium) and saves the frame each run ends on, as
// page_frames.mjs does (NAME.png, NAME.size, NAME.env):
//   node page_keys.mjs URL OUT_DIR
// space: Space pressed while the canvas has the focus, then Esc (the
// orthographic view); unfocused: Space pressed while another element has
// the focus (it must not count), then the canvas focused and Esc (the
// default view). Each run must end through Esc with exit code 0. The caller
// compares the frames with native ones.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser } from './launch_browser.mjs';
import { countPresents, saveCanvas, sleep, waitForFirstFrame } from './page_helpers.mjs';

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node page_keys.mjs URL OUT_DIR');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });

const browser = await launchBrowser();

// The morph takes 99 frames, whatever the rate the browser draws at (on a
// busy machine fewer than 60 a second): the run waits for that many
// presents after the key, and a few more.
const kMorphFrames = 99;
const kMorphWaitMs = 60000;

async function presentsAfter(page, count) {
  const start = await page.evaluate(() => window.presents);
  await page.waitForFunction((until) => window.presents >= until,
                             { timeout: kMorphWaitMs, polling: 50 }, start + count);
}

async function run(name, unfocused, nativeEnv) {
  const page = await browser.newPage();
  const console_lines = [];
  page.on('console', (message) => console_lines.push(message.text()));
  await countPresents(page);
  await page.goto(`${url}?time=1000`);
  await waitForFirstFrame(page);
  await sleep(500);  // a few frames drawn
  if (unfocused) {
    await page.evaluate(() => document.activeElement.blur());  // the focus on the page's body
  }
  await page.keyboard.press('Space');
  // Unfocused, a Space that counted would have moved the view by then too.
  await presentsAfter(page, kMorphFrames + 10);
  if (unfocused) await page.focus('#canvas');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.peltoExitCode !== undefined, { timeout: 10000 });
  const code = await page.evaluate(() => window.peltoExitCode);
  await saveCanvas(page, join(outDir, name));
  writeFileSync(join(outDir, `${name}.env`), `${nativeEnv}\n`);
  await page.close();
  if (code !== 0) {
    throw new Error(`${name}: the run ended with exit code ${code}\n${console_lines.join('\n')}`);
  }
  console.log(`${name}: Esc ended the run (exit code 0)`);
}

try {
  await run('space', false, 'PELTO_TIME=1000 PELTO_KEYS=space@1 PELTO_FRAMES=120');
  await run('unfocused', true, 'PELTO_TIME=1000 PELTO_FRAMES=1');
} finally {
  await browser.close();
}
