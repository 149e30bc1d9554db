// What the page offers people, in the system's chromium, headless:
//   node page_people.mjs URL
// - sharing: once the run goes, the address carries its map (time=), the
//   same address draws the same frame, and "copy a link" copies it;
// - the pads: named by what they do, aria-pressed while held, click() is
//   one step (the view moves, then stops), hidden once the run has ended;
// - the layout: on a phone and a tablet held upright no band lies between
//   the canvas and the pads; in landscape the canvas is centred;
// - loading shows the bytes of the program's files as they arrive; live
//   regions say the loading and the end; the title says the state;
// - full screen: the picture takes the screen; ?stats=1 shows a frame
//   counter; pad borders reach 3:1 against the page; with reduced motion
//   the page's transitions go.
import { launchBrowser } from './launch_browser.mjs';
import { canvasFrame, differingFraction, sleep, waitForExit, waitForFirstFrame } from './page_helpers.mjs';

const [url] = process.argv.slice(2);
if (!url) {
  console.error('usage: node page_people.mjs URL');
  process.exit(2);
}
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const tablet = { width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const landscape = { width: 844, height: 390, deviceScaleFactor: 1, isMobile: true,
                    hasTouch: true };

const failures = [];
function check(ok, what) {
  if (!ok) failures.push(what);
  return ok;
}

// Records, from before the page's scripts, every text the live regions say
// and every text of the loading overlay.
function recordSaid() {
  window.peltoSaid = [];
  window.peltoLoadingTexts = [];
  document.addEventListener('DOMContentLoaded', () => {
    const note = () => {
      for (const element of document.querySelectorAll(
          '[role=status], [role=alert], [aria-live]:not([aria-live=off])')) {
        if (element.closest('[hidden]')) continue;
        const text = element.textContent.trim();
        if (text && window.peltoSaid.at(-1) !== text) window.peltoSaid.push(text);
      }
      const loading = document.getElementById('loading')?.innerText.trim();
      if (loading && window.peltoLoadingTexts.at(-1) !== loading) {
        window.peltoLoadingTexts.push(loading);
      }
    };
    note();
    new MutationObserver(note).observe(document.body,
                                       { subtree: true, childList: true, characterData: true });
  });
}

async function sharing(browser) {
  const page = await browser.newPage();
  const origin = new URL(url).origin;
  await browser.defaultBrowserContext().overridePermissions(origin, ['clipboard-read',
    'clipboard-write', 'clipboard-sanitized-write']);
  // A first run warms the browser: the first frame of a cold one rounds a
  // little differently.
  await page.goto(`${url}?time=1000&frames=1`);
  await waitForExit(page);
  await page.goto(`${url}?frames=1`);
  const code = await waitForExit(page);
  const address = await page.evaluate(() => window.location.href);
  const time = new URL(address).searchParams.get('time');
  const now = Math.floor(Date.now() / 1000);
  check(code === 0 && /^\d+$/.test(time || '') && Math.abs(+time - now) < 120,
        `the address does not carry the run's map: ${address} (exit code ${code})`);
  const first = await canvasFrame(page);
  let copied = '(no control)';
  const control = await page.$('#copy-link, [data-action=copy-link]');
  if (control) {
    await control.click();
    await sleep(300);
    copied = await page.evaluate(() => navigator.clipboard.readText()).catch((e) => e.message);
  }
  check(copied === address, `"copy a link to this map" copied "${copied}", not ${address}`);
  // The link draws the same map (within SwiftShader's rounding), another
  // second's map another.
  await page.goto(address);
  await waitForExit(page);
  const again = await canvasFrame(page);
  await page.goto(address.replace(/time=\d+/, `time=${+time + 1}`));
  await waitForExit(page);
  const other = await canvasFrame(page);
  const same = await differingFraction(page, first.png, again.png);
  const differs = await differingFraction(page, first.png, other.png);
  check(time !== null && same < 0.01 && differs > 0.05,
        `the address with its time= draws another frame: ${same} of the pixels differ ` +
        `(${differs} with the next second's map)`);
  console.log(`sharing: ${address}; copied ${copied === address ? 'the same' : copied}; ` +
              `the link's frame differs in ${same} of the pixels, the next second's in ${differs}`);
  await page.close();
}

const kActions = { left: 'turn left', right: 'turn right', up: 'raise the camera',
                   down: 'lower the camera', a: 'zoom out', z: 'zoom in',
                   space: 'switch the projection', escape: 'end the run' };

async function pads(browser) {
  const page = await browser.newPage();
  await page.setViewport(phone);
  await page.goto(`${url}?time=1000`);
  await waitForFirstFrame(page);
  const tree = await page.accessibility.snapshot();
  const buttons = [];
  (function walk(node) {
    if (node.role === 'button') buttons.push(node);
    (node.children || []).forEach(walk);
  })(tree);
  for (const [key, action] of Object.entries(kActions)) {
    const named = await page.$eval(`[data-key=${key}]`, (element) => ({
      pressed: element.getAttribute('aria-pressed') }));
    const node = buttons.find((button) => button.name === action);
    check(node && node.pressed === false && named.pressed === 'false',
          `the ${key} pad is not announced as "${action}", not pressed: ` +
          `${JSON.stringify(node)} aria-pressed=${named.pressed}`);
  }
  // Held by touch: pressed.
  const box = await (await page.$('[data-key=left]')).boundingBox();
  await page.touchscreen.touchStart(box.x + box.width / 2, box.y + box.height / 2);
  await sleep(300);
  const held = await page.$eval('[data-key=left]', (element) => element.getAttribute('aria-pressed'));
  await page.touchscreen.touchEnd();
  await sleep(300);
  const released = await page.$eval('[data-key=left]',
                                    (element) => element.getAttribute('aria-pressed'));
  check(held === 'true' && released === 'false',
        `the held pad's aria-pressed: ${held} while held, ${released} after`);
  // click(): one step, then still.
  const before = await canvasFrame(page);
  await page.$eval('[data-key=right]', (element) => element.click());
  await sleep(800);
  const stepped = await canvasFrame(page);
  await sleep(700);
  const later = await canvasFrame(page);
  check(!stepped.png.equals(before.png), 'click() on "turn right" did not move the view');
  check(stepped.png.equals(later.png), 'after click() on "turn right" the view kept turning');
  // Esc on the pad ends the run; the pads go with it.
  const escape = await (await page.$('[data-key=escape]')).boundingBox();
  await page.touchscreen.tap(escape.x + escape.width / 2, escape.y + escape.height / 2);
  const code = await waitForExit(page, 20000).catch(() => 'none');
  await sleep(300);
  const shown = await page.evaluate(() => [...document.querySelectorAll('[data-key]')]
      .filter((element) => element.getClientRects().length > 0).map((e) => e.dataset.key));
  check(code === 0 && shown.length === 0,
        `after Esc (exit code ${code}) the pads still shown: ${shown.join(' ')}`);
  console.log(`pads: named by action; click() one step; after Esc ${shown.length} pads shown`);
  await page.close();
}

async function layouts(browser) {
  const landscapeSharp = { ...landscape, deviceScaleFactor: 3 };
  for (const [label, viewport] of [['phone', phone], ['tablet', tablet],
                                   ['landscape phone', landscape],
                                   ['landscape phone at 3 pixels a point', landscapeSharp]]) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    await page.goto(`${url}?time=1000`);
    await waitForFirstFrame(page);
    const layout = await page.evaluate(() => {
      const canvas = document.getElementById('canvas').getBoundingClientRect();
      const below = [...document.querySelectorAll('.pad, footer')]
          .filter((element) => element.getClientRects().length > 0)
          .map((element) => element.getBoundingClientRect())
          .filter((box) => box.top >= canvas.bottom - 1);
      const next = Math.min(...below.map((box) => box.top));
      return { band: next - canvas.bottom, centreOff: (canvas.left + canvas.right) / 2 - innerWidth / 2,
               canvas: [canvas.left, canvas.top, canvas.width, canvas.height],
               ratio: devicePixelRatio };
    });
    // On whole device pixels, or the compositor resamples the picture
    // (within the layout's unit of 1/64 CSS px).
    const offGrid = layout.canvas.map((v) => v * layout.ratio)
        .filter((v) => Math.abs(v - Math.round(v)) > layout.ratio / 64 + 1e-3);
    check(offGrid.length === 0, `${label}: the canvas at ${JSON.stringify(layout.canvas)} CSS px ` +
          `is not on whole device pixels (ratio ${layout.ratio})`);
    if (viewport.height > viewport.width) {
      check(layout.band <= 16, `${label}: a band of ${layout.band.toFixed(0)} CSS px under the ` +
            `canvas (${JSON.stringify(layout.canvas)})`);
    } else {
      check(Math.abs(layout.centreOff) <= 1, `${label}: the canvas is ${layout.centreOff} px off ` +
            'centre');
    }
    console.log(`${label}: band ${layout.band.toFixed(0)} px, ${layout.centreOff.toFixed(1)} px ` +
                'off centre');
    await page.close();
  }
}

async function loadingAndEnding(browser) {
  // A context of its own: nothing cached from the other scenarios.
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(recordSaid);
  // A slow link (about 2 s for the program's files), so that loading takes a while.
  await page.emulateNetworkConditions({ download: 100000, upload: 100000, latency: 20 });
  await page.goto(`${url}?time=1000&frames=60`);
  await waitForFirstFrame(page);
  const running = await page.evaluate(() => document.title);
  await waitForExit(page);
  await sleep(300);
  const { said, loading } = await page.evaluate(() => ({ said: window.peltoSaid,
                                                         loading: window.peltoLoadingTexts }));
  check(said.some((text) => /loading/i.test(text)) && said.some((text) => /ended/i.test(text)),
        `the live regions said ${JSON.stringify(said)}`);
  check(running === 'Pelto D3D test: running', `while running the title reads "${running}"`);
  // The bytes as they arrived: more than one figure, the last the whole.
  const figures = loading.map((text) => /([\d.]+) KB of ([\d.]+) KB/.exec(text)).filter(Boolean);
  const last = figures.at(-1);
  check(figures.some((figure) => +figure[1] > 0 && +figure[1] < +figure[2]) && last &&
        last[1] === last[2] && +last[2] > 100,
        `loading showed ${JSON.stringify(loading)}`);
  console.log(`said: ${JSON.stringify(said)}; loading: ${figures.map((f) => f[0]).join(', ')}`);
  await context.close();
}

async function fullScreen(browser) {
  const page = await browser.newPage();
  await page.goto(`${url}?time=1000`);
  await waitForFirstFrame(page);
  const control = await page.$('#full-screen');
  if (!check(control !== null, 'no full-screen control')) {
    await page.close();
    return;
  }
  await control.click();
  await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 })
      .catch(() => {});
  await sleep(500);
  const fit = await page.evaluate(() => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    return { full: document.fullscreenElement !== null, width: box.width, height: box.height,
             left: box.left, top: box.top, viewWidth: innerWidth, viewHeight: innerHeight,
             buffer: document.getElementById('canvas').width, ratio: devicePixelRatio };
  });
  const fills = Math.abs(fit.width - fit.viewWidth) <= 1 || Math.abs(fit.height - fit.viewHeight) <= 1;
  check(fit.full && fills && Math.abs(fit.buffer - fit.width * fit.ratio) < 1,
        `full screen: ${JSON.stringify(fit)}`);
  console.log(`full screen: canvas ${fit.width.toFixed(0)}x${fit.height.toFixed(0)} in ` +
              `${fit.viewWidth}x${fit.viewHeight}`);
  await page.close();
}

async function frameCounter(browser) {
  const page = await browser.newPage();
  await page.goto(`${url}?time=1000&stats=1`);
  await waitForFirstFrame(page);
  const count = () => page.evaluate(() => {
    const screen = document.getElementById('canvas').getBoundingClientRect();
    const shown = [...document.querySelectorAll('body *')].find((element) => {
      const box = element.getBoundingClientRect();
      return element.children.length === 0 && /frame \d+/.test(element.textContent) &&
             box.width > 0 && box.left >= screen.left && box.top >= screen.top &&
             box.right <= screen.right && box.bottom <= screen.bottom;
    });
    return shown ? +/frame (\d+)/.exec(shown.textContent)[1] : null;
  });
  const first = await count();
  await sleep(1500);
  const second = await count();
  check(first !== null && second > first, `?stats=1: the counter over the canvas read ${first}, ` +
        `then ${second}`);
  console.log(`frame counter: ${first}, then ${second}`);
  await page.close();
}

// Contrast of the pad borders against the page, and the page's transitions
// with and without reduced motion.
async function contrastAndMotion(browser) {
  const page = await browser.newPage();
  await page.setViewport(phone);
  const transitions = async () => page.evaluate(() => [...document.querySelectorAll('*')]
      .map((element) => getComputedStyle(element))
      .filter((style) => style.transitionDuration.split(',').some((d) => parseFloat(d) > 0) ||
                         style.animationName !== 'none').length);
  await page.goto(`${url}?time=1000`);
  await waitForFirstFrame(page);
  const ratios = await page.evaluate(() => {
    const luminance = (color) => {
      const [r, g, b] = color.match(/\d+(\.\d+)?/g).slice(0, 3).map((v) => {
        const c = v / 255;
        return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const page = luminance(getComputedStyle(document.body).backgroundColor);
    return [...document.querySelectorAll('[data-key]')].map((element) => {
      const border = luminance(getComputedStyle(element).borderTopColor);
      return (Math.max(border, page) + 0.05) / (Math.min(border, page) + 0.05);
    });
  });
  check(ratios.length > 0 && ratios.every((ratio) => ratio >= 3),
        `pad borders against the page: ${ratios.map((r) => r.toFixed(2)).join(', ')}`);
  const moving = await transitions();
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  const reduced = await transitions();
  check(moving > 0 && reduced === 0,
        `transitions: ${moving} elements move, ${reduced} with reduced motion`);
  console.log(`pad borders ${Math.min(...ratios).toFixed(2)}:1; transitions ${moving}, ` +
              `${reduced} reduced`);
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
  await scenario('sharing', () => sharing(browser));
  await scenario('pads', () => pads(browser));
  await scenario('layouts', () => layouts(browser));
  await scenario('loading and ending', () => loadingAndEnding(browser));
  await scenario('full screen', () => fullScreen(browser));
  await scenario('frame counter', () => frameCounter(browser));
  await scenario('contrast and motion', () => contrastAndMotion(browser));
} finally {
  await browser.close();
}
for (const failure of failures) console.error(`FAIL: ${failure}`);
process.exit(failures.length > 0 ? 1 : 0);
