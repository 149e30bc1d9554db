// Presses keys in the page through the DevTools protocol (puppeteer-core
// driving the system's chromium) and saves the frame each run ends on:
//   node page_keys.mjs URL OUT_DIR
// space.png: Space pressed while the canvas has the focus, then Esc;
// unfocused.png: Space pressed while another element has the focus (it
// must not count), then the canvas focused and Esc. Each run must end
// through Esc with exit code 0. The caller compares the frames with native
// ones.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser } from './launch_browser.mjs';

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node page_keys.mjs URL OUT_DIR');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });

const browser = await launchBrowser();

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// The morph takes 99 frames at 60 Hz: 1.65 s.
const kMorphMs = 2500;

async function run(name, unfocused) {
  const page = await browser.newPage();
  const console_lines = [];
  page.on('console', (message) => console_lines.push(message.text()));
  await page.goto(`${url}?time=1000`);
  await page.waitForFunction(() => document.title === 'pelto: running', { timeout: 30000 });
  await sleep(500);  // a few frames drawn
  if (unfocused) {
    await page.evaluate(() => {
      const other = document.createElement('input');
      other.id = 'elsewhere';
      document.body.appendChild(other);
      other.focus();
    });
  }
  await page.keyboard.press('Space');
  await sleep(kMorphMs);
  if (unfocused) await page.focus('#canvas');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.peltoExitCode !== undefined, { timeout: 10000 });
  const code = await page.evaluate(() => window.peltoExitCode);
  if (unfocused) await page.evaluate(() => document.getElementById('elsewhere').remove());
  await page.screenshot({ path: join(outDir, `${name}.png`),
                          clip: { x: 0, y: 0, width: 624, height: 441 } });
  await page.close();
  if (code !== 0) {
    throw new Error(`${name}: the run ended with exit code ${code}\n${console_lines.join('\n')}`);
  }
  console.log(`${name}: Esc ended the run (exit code 0)`);
}

try {
  await run('space', false);
  await run('unfocused', true);
} finally {
  await browser.close();
}
