// The page's frames as the browser shows them, and taps, in the system's
// chromium (headless, real time):
//   node page_pacing.mjs URL OUT_DIR
// - on a tablet (768 x 1024, DPR 2, touch), while the view turns: every
//   present is shown. The page's animation frames (the frames the browser
//   paints) are counted beside the program's presents over 4 s; a program
//   that presents faster than the browser paints draws frames nobody sees
//   (and starves the browser's own painting);
// - on a phone (390 x 844, DPR 3, touch), a 30 ms tap on [data-key=right]
//   turns the view, three times over, and the view stays still after each;
//   so does a key press of Right on the focused canvas (down and up at
//   once). The last tap's frame is saved as tap.png with tap.sequence for
//   the caller to find among the native frames of Right held.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser } from './launch_browser.mjs';
import { canvasFrame, countPresents, saveCanvas, sleep, waitForFirstFrame } from './page_helpers.mjs';

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node page_pacing.mjs URL OUT_DIR');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });

const failures = [];
function check(ok, what) {
  if (!ok) failures.push(what);
  return ok;
}

// Counts the page's animation frames in window.painted, from before its
// own scripts run.
async function countPaintedFrames(page) {
  await page.evaluateOnNewDocument(() => {
    window.painted = 0;
    const tick = () => {
      window.painted += 1;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}

async function shownFrames(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true,
                           hasTouch: true });
  await countPresents(page);
  await countPaintedFrames(page);
  await page.goto(`${url}?time=1000&keys=right@1-1000000`);
  await waitForFirstFrame(page);
  await sleep(1000);  // past start-up
  const counts = () => page.evaluate(() => ({ painted: window.painted, presents: window.presents }));
  const start = await counts();
  await sleep(4000);
  const end = await counts();
  const painted = end.painted - start.painted;
  const presents = end.presents - start.presents;
  const line = `tablet (768x1024 at DPR 2): ${presents} presents and ${painted} painted frames in 4 s`;
  if (check(presents >= 20, `${line}: too few presents to tell`)) {
    // A frame's present and the browser's paint may straddle the ends.
    check(presents <= painted * 1.1 + 2, `${line}: frames drawn that were never shown`);
  }
  console.log(line);
  await page.close();
}

async function taps(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                           hasTouch: true });
  await page.goto(`${url}?time=1000`);
  await waitForFirstFrame(page);
  await sleep(500);
  const box = await (await page.$('[data-key=right]')).boundingBox();
  let moved = 0;
  const kTaps = 3;
  for (let i = 1; i <= kTaps; ++i) {
    const before = await canvasFrame(page);
    await page.touchscreen.touchStart(box.x + box.width / 2, box.y + box.height / 2);
    await sleep(30);
    await page.touchscreen.touchEnd();
    await sleep(300);
    const after = await saveCanvas(page, join(outDir, 'tap'));
    await sleep(300);
    const later = await canvasFrame(page);
    if (check(!after.png.equals(before.png), `tap ${i} of 30 ms on [data-key=right]: the view did not turn`)) {
      ++moved;
    }
    check(later.png.equals(after.png), `tap ${i}: the view kept turning after the tap`);
  }
  // Up to a few steps a tap (it lasts about two frames at 60 Hz).
  writeFileSync(join(outDir, 'tap.sequence'), `PELTO_TIME=1000 PELTO_KEYS=right@1-${kTaps * 8} ` +
                `PELTO_FRAMES=${kTaps * 8}\n`);

  // A key pressed and let go at once on the focused canvas.
  await page.focus('#canvas');
  const before = await canvasFrame(page);
  await page.keyboard.press('ArrowRight');
  await sleep(300);
  const after = await canvasFrame(page);
  check(!after.png.equals(before.png), 'Right pressed and let go at once: the view did not turn');
  console.log(`taps: ${moved} of ${kTaps} taps of 30 ms turned the view; a key press ` +
              `${after.png.equals(before.png) ? 'did not' : 'did'}`);
  await page.close();
}

async function scenario(name, run) {
  try {
    await run();
  } catch (error) {
    failures.push(`${name}: ${error.message}`);
  }
}

const browser = await launchBrowser();
try {
  await scenario('shown frames', () => shownFrames(browser));
  await scenario('taps', () => taps(browser));
} finally {
  await browser.close();
}
for (const failure of failures) console.error(`FAIL: ${failure}`);
process.exit(failures.length > 0 ? 1 : 0);
