// What the page does for a person, in the system's chromium, headless:
//   node page_behaviour.mjs URL WEB_DIR
// - a bad query (a bad value, a parameter given twice, a character outside
//   printable ASCII, %00, a long value cut to 64 characters): one line
//   naming the parameter, on the console and in the message panel, which
//   lies inside a landscape phone's viewport and links to the page without
//   its query, and no run; a name the page does not know runs, with one
//   console line;
// - a file the server does not give (pelto.data, pelto.wasm, the page's own
//   scripts) is named on the page; a data file that does not decode is
//   named in a notice while the run goes on; a wasm that does not compile
//   is one readable line naming it; JavaScript off is said; without WebGL 2
//   the page says so;
// - the page opened from a file says to serve it;
// - a normal run logs no console error, has no failed request, and its
//   Content-Security-Policy stops an inline script; the title says the
//   state in words;
// - a resized window (or a new device pixel ratio) re-fits the canvas, whose
//   drawing buffer follows, and the present fills it;
// - the page keeps only the viewer's keys from the browser: Ctrl and Alt
//   combinations and Tab reach it, a key released with Ctrl held is
//   released, and Tab moves the focus off the canvas;
// - a lost WebGL context is said on the page, and so is its return, in the
//   words of its button, with no flood of GL errors on the console;
// - a hidden tab presents no frame, and presents again once shown.
import { launchBrowser } from './launch_browser.mjs';
import { canvasFrame, countPresents, plainName, sleep, waitForExit, waitForFirstFrame,
         watchProblems } from './page_helpers.mjs';

const [url, webDir] = process.argv.slice(2);
if (!url || !webDir) {
  console.error('usage: node page_behaviour.mjs URL WEB_DIR');
  process.exit(2);
}
const landscapePhone = { width: 844, height: 390, deviceScaleFactor: 1, isMobile: true,
                         hasTouch: true };

const failures = [];
function check(ok, what) {
  if (!ok) failures.push(what);
  return ok;
}

// The message panel's text once shown, and whether it lies inside the viewport.
async function shownMessage(page) {
  const shown = await page.waitForFunction(
      () => document.getElementById('message')?.hidden === false,
      { timeout: 15000 }).then(() => true, () => false);
  if (!shown) return { text: '(no message shown)', inside: false };
  return page.evaluate(() => {
    const box = document.getElementById('message').getBoundingClientRect();
    return { text: document.getElementById('message').innerText,
             inside: box.width > 0 && box.left >= 0 && box.top >= 0 &&
                     box.right <= window.innerWidth && box.bottom <= window.innerHeight };
  });
}

async function badQueries(browser) {
  const long = 'x'.repeat(100);
  const cases = [
    ['frames=abc', 'pelto: frames="abc" is not usable: '],
    ['frames=%C4%B1', 'pelto: frames="%C4%B1" is not usable: only printable ASCII'],
    ['keys=right@1%00,left@2', 'pelto: keys="right@1%00,left@2" is not usable: only printable'],
    ['time=1%0A2', 'pelto: time="1%0A2" is not usable: '],
    [`keys=${long}`, `pelto: keys="${'x'.repeat(64)}…" is not usable: `],
    ['frames=5&frames=10', 'pelto: frames is given twice'],
    ['keys=right@1&time=1000&keys=left@2', 'pelto: keys is given twice'],
  ];
  for (const [query, expected] of cases) {
    const page = await browser.newPage();
    await page.setViewport(landscapePhone);
    const lines = [];
    page.on('console', (message) => {
      if (message.text().startsWith('pelto: ')) lines.push(message.text());
    });
    await page.goto(`${url}?${query}`);
    const message = await shownMessage(page);
    await sleep(300);  // a line logged late would count
    check(message.text.includes(expected), `?${query}: the page says "${message.text}", ` +
          `not "${expected}"`);
    check(message.inside, `?${query}: the message is not inside the 844x390 viewport`);
    check(lines.length === 1 && lines[0].startsWith(expected),
          `?${query}: expected one console line "${expected}…", got ${JSON.stringify(lines)}`);
    check(!/x{65}/.test(lines.join('\n') + message.text),
          `?${query}: a value echoed past 64 characters`);
    check(await page.evaluate(() => document.getElementById('canvas').hidden),
          `?${query}: the canvas is still shown`);
    const plain = await page.evaluate(() => {
      const link = document.querySelector('#message a[href]');
      return link && link.offsetParent !== null ? new URL(link.href).href : null;
    });
    check(plain === new URL(url).href, `?${query}: the panel offers ${plain}, not the plain page`);
    console.log(`?${query}: ${lines[0]}`);
    await page.close();
  }
}

// A name in the site, with or without its content hash.
const siteName = (file) => {
  const dot = file.lastIndexOf('.');
  return `${file.slice(0, dot)}(\\.[0-9a-f]{12})?\\${file.slice(dot)}`;
};

// A page whose requests for the file FILE (by its name without the hash)
// get answer(request) instead.
async function pageAnswering(browser, file, answer) {
  const page = await browser.newPage();
  await page.setViewport(landscapePhone);
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (plainName(request.url()) === file) answer(request);
    else request.continue();
  });
  return page;
}
const notFound = (request) => request.respond({ status: 404, contentType: 'text/plain',
                                                body: 'not here' });

async function missingFiles(browser) {
  for (const file of ['pelto.data', 'pelto.wasm', 'pelto.js']) {
    const page = await pageAnswering(browser, file, notFound);
    await page.goto(`${url}?time=1000`);
    const message = await shownMessage(page);
    check(new RegExp(`could not load ${siteName(file)}`).test(message.text) && message.inside,
          `${file} missing: the page says "${message.text}" (inside: ${message.inside})`);
    console.log(`${file} missing: ${message.text.split('\n').join(' / ')}`);
    await page.close();
  }
  // The page's own scripts: whichever is missing, the page says so, and
  // no "Loading…" stays.
  for (const file of ['page.js', 'query.js', 'controls.js']) {
    const page = await pageAnswering(browser, file, notFound);
    await page.goto(`${url}?time=1000`);
    await sleep(500);
    const shown = await page.evaluate(() => {
      const visible = (element) => element && element.getClientRects().length > 0 &&
                                   getComputedStyle(element).visibility !== 'hidden';
      const notice = [...document.querySelectorAll('body *')].find(
          (element) => visible(element) && /scripts did not load/.test(element.textContent) &&
                       element.children.length > 0);
      const box = notice && notice.getBoundingClientRect();
      return { text: notice ? notice.innerText : '(nothing said)',
               inside: !!box && box.left >= 0 && box.right <= innerWidth && box.top >= 0 &&
                       box.bottom <= innerHeight,
               loading: visible(document.getElementById('loading')) };
    });
    check(new RegExp(siteName(file)).test(shown.text) && shown.inside && !shown.loading,
          `${file} missing: the page says "${shown.text}" (inside: ${shown.inside}, ` +
          `"Loading…" shown: ${shown.loading})`);
    console.log(`${file} missing: ${shown.text.split('\n')[0]}`);
    await page.close();
  }
}

// The data answered with as many zero bytes: neither image decodes, the
// world is drawn without them, and the page names the file.
async function undecodableData(browser) {
  const page = await pageAnswering(browser, 'pelto.data', (request) => {
    fetch(request.url()).then((response) => response.arrayBuffer()).then((body) => {
      request.respond({ status: 200, contentType: 'application/octet-stream',
                        body: Buffer.alloc(body.byteLength) });
    });
  });
  await page.goto(`${url}?time=1000`);
  await waitForFirstFrame(page);
  const notice = await page.waitForFunction(() => {
    const shown = [...document.querySelectorAll('[role=status], [role=alert]')].find(
        (element) => element.offsetParent !== null && /tile\.bmp/.test(element.textContent));
    return shown && shown.textContent;
  }, { timeout: 10000 }).then((handle) => handle.jsonValue(), () => '(no notice)');
  check(new RegExp(`${siteName('pelto.data')}.*tile\\.bmp`).test(notice) && /chara\.png/.test(notice),
        `a data file that does not decode: the page says "${notice}"`);
  console.log(`a data file that does not decode: ${notice}`);
  await page.close();
}

// A wasm cut short: one line naming the file, not the compiler's own words.
async function wasmCutShort(browser) {
  const page = await pageAnswering(browser, 'pelto.wasm', (request) => {
    fetch(request.url()).then((response) => response.arrayBuffer()).then((body) => {
      request.respond({ status: 200, contentType: 'application/wasm',
                        body: Buffer.from(body).subarray(0, 4000) });
    });
  });
  await page.goto(`${url}?time=1000`);
  const message = await shownMessage(page);
  const text = await page.evaluate(() => document.getElementById('message-text').innerText);
  check(new RegExp(siteName('pelto.wasm')).test(text) && !/CompileError|instantiate|@\+/.test(text) &&
        text.split('\n').filter(Boolean).length === 1 && message.inside,
        `a wasm cut short: the page says "${message.text}"`);
  console.log(`a wasm cut short: ${text}`);
  await page.close();
}

async function javaScriptOff(browser) {
  const page = await browser.newPage();
  await page.setJavaScriptEnabled(false);
  await page.goto(`${url}?time=1000`);
  const said = await page.evaluate(() => {
    const visible = (element) => element.getClientRects().length > 0;
    return { text: [...document.querySelectorAll('h2')].filter(visible)
                       .map((element) => element.parentElement.innerText).join(' / '),
             loading: visible(document.getElementById('loading')) };
  });
  check(/JavaScript/.test(said.text) && !/scripts did not load/.test(said.text) && !said.loading,
        `JavaScript off: the page says "${said.text}" ("Loading…" shown: ${said.loading})`);
  console.log(`JavaScript off: ${said.text.split('\n')[0]}`);
  await page.close();
}

// A name the page does not know does not stop the run: one console line.
async function unknownNames(browser) {
  const page = await browser.newPage();
  const lines = [];
  page.on('console', (message) => {
    if (message.text().startsWith('pelto: ')) lines.push(`${message.type()}: ${message.text()}`);
  });
  await page.goto(`${url}?Time=1000&utm_source=x&frames=20`);
  await page.waitForFunction(() => window.peltoExitCode !== undefined ||
                                   document.getElementById('message')?.hidden === false,
                             { timeout: 60000 });
  const code = await page.evaluate(() => window.peltoExitCode);
  check(code === 0 && lines.length === 1 && /"Time", "utm_source"/.test(lines[0]) &&
        !lines[0].startsWith('error'),
        `?Time=1000&utm_source=x: exit code ${code}, console ${JSON.stringify(lines)}`);
  console.log(`?Time=1000&utm_source=x: exit code ${code}; ${lines[0]}`);
  await page.close();
}

async function noWebGl2() {
  const browser = await launchBrowser(['--disable-webgl2']);
  try {
    const page = await browser.newPage();
    await page.setViewport(landscapePhone);
    await page.goto(`${url}?time=1000`);
    const message = await shownMessage(page);
    check(message.text.includes('no WebGL 2') && message.inside,
          `--disable-webgl2: the page says "${message.text}" (inside: ${message.inside})`);
    console.log(`--disable-webgl2: ${message.text.split('\n')[0]}`);
  } finally {
    await browser.close();
  }
}

async function normalLoad(browser) {
  const page = await browser.newPage();
  const problems = watchProblems(page);
  await page.goto(`${url}?time=1000&frames=30&stats=1`);
  const code = await waitForExit(page);
  await sleep(300);
  // A headless browser asks for no icon, where a person's browser asks for
  // the page's icon, or /favicon.ico without one.
  const icon = await page.evaluate(async () => {
    const href = document.querySelector('link[rel~=icon]')?.href || '/favicon.ico';
    if (href.startsWith('data:')) return 'inline';
    const response = await fetch(href);
    return `${href}: HTTP ${response.status}`;
  });
  check(icon === 'inline' || icon.endsWith('HTTP 200'), `the page's icon: ${icon}`);
  check(code === 0 && problems.length === 0,
        `a normal run: exit code ${code}, problems:\n${problems.join('\n')}`);
  const problemCount = problems.length;
  const title = await page.evaluate(() => document.title);
  check(title === 'Pelto D3D test: ended', `a normal run ended: the title reads "${title}"`);
  // The policy lets the site's files run, and nothing written into the page.
  const policy = await page.evaluate(() => new Promise((resolve) => {
    const violations = [];
    document.addEventListener('securitypolicyviolation', (event) => {
      violations.push(event.violatedDirective);
    });
    const script = document.createElement('script');
    script.textContent = 'window.inlineRan = true;';
    document.body.appendChild(script);
    setTimeout(() => resolve({ inlineRan: window.inlineRan === true, violations }), 200);
  }));
  check(!policy.inlineRan && policy.violations.some((v) => v.startsWith('script-src')),
        `the page's policy lets an inline script run (${JSON.stringify(policy)})`);
  console.log(`a normal run: exit code ${code}, ${problemCount} console errors or failed ` +
              `requests; icon ${icon}`);
  await page.close();
}

async function openedFromFile(browser) {
  const page = await browser.newPage();
  await page.goto(`file://${webDir}/index.html`);
  const message = await shownMessage(page);
  check(message.text.includes('scripts/serve-web.sh'),
        `opened from a file: the page says "${message.text}"`);
  console.log(`opened from a file: ${message.text.split('\n')[0]}`);
  await page.close();
}

async function resized(browser) {
  const page = await browser.newPage();
  await page.goto(`${url}?time=1000`);
  await waitForFirstFrame(page);
  const canvasState = () => page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    // The bottom row is the ground: lit, never black.
    const row = context.getImageData(0, canvas.height - 1, canvas.width, 1).data;
    let lit = 0;
    for (let i = 0; i < row.length; i += 4) lit += row[i] + row[i + 1] + row[i + 2] > 30 ? 1 : 0;
    return { width: canvas.width, height: canvas.height, expectedWidth: box.width * devicePixelRatio,
             expectedHeight: box.height * devicePixelRatio, right: box.right, bottom: box.bottom,
             litFraction: lit / canvas.width };
  });
  const first = await canvasState();
  // (Headless chromium's emulation reports a new ratio alone by no event: it
  // comes here with a new size.)
  for (const viewport of [{ width: 900, height: 700, deviceScaleFactor: 1 },
                          { width: 1000, height: 760, deviceScaleFactor: 2 }]) {
    await page.setViewport(viewport);
    await sleep(500);
    const now = await canvasState();
    const label = `resized to ${viewport.width}x${viewport.height} at DPR ${viewport.deviceScaleFactor}`;
    check(now.width !== first.width && Math.abs(now.width - now.expectedWidth) < 1 &&
          Math.abs(now.height - now.expectedHeight) < 1 && now.right <= viewport.width &&
          now.bottom <= viewport.height, `${label}: the canvas is ${JSON.stringify(now)}`);
    check(now.litFraction > 0.9, `${label}: the present does not fill the canvas ` +
          `(${now.litFraction} of the bottom row lit)`);
    console.log(`${label}: drawing buffer ${now.width}x${now.height}`);
  }
  await page.close();
}

async function browserKeys(browser) {
  const page = await browser.newPage();
  await page.goto(`${url}?time=1000`);
  await waitForFirstFrame(page);
  await page.evaluate(() => {
    window.taken = {};
    window.addEventListener('keydown', (event) => {
      const name = (event.ctrlKey ? 'Ctrl+' : '') + (event.altKey ? 'Alt+' : '') + event.code;
      window.taken[name] = event.defaultPrevented;
    });
  });
  const presses = [
    [[], 'ArrowUp', true], [[], 'KeyA', true],
    [['Control'], 'KeyF', false], [['Control'], 'KeyR', false], [['Control'], 'ArrowLeft', false],
    [['Alt'], 'KeyZ', false], [[], 'F1', false], [[], 'Enter', false],
  ];
  for (const [modifiers, key] of presses) {
    for (const modifier of modifiers) await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    for (const modifier of modifiers) await page.keyboard.up(modifier);
  }
  const taken = await page.evaluate(() => window.taken);
  for (const [modifiers, key, expected] of presses) {
    const name = modifiers.map((modifier) => `${modifier === 'Control' ? 'Ctrl' : modifier}+`)
        .join('') + key;
    check(taken[name] === expected, `${name}: taken from the browser ${taken[name]}, ` +
          `expected ${expected}`);
  }

  // Right released while Ctrl is held: the view must stop turning.
  const before = await canvasFrame(page);
  await page.keyboard.down('ArrowRight');
  await sleep(300);
  await page.keyboard.down('Control');
  await page.keyboard.up('ArrowRight');
  await page.keyboard.up('Control');
  await sleep(200);
  const released = await canvasFrame(page);
  await sleep(500);
  const later = await canvasFrame(page);
  check(!released.png.equals(before.png), 'Right held: the view did not turn');
  check(released.png.equals(later.png), 'Right released with Ctrl held: the view kept turning');

  await page.keyboard.press('Tab');
  const after = await page.evaluate(() => ({
    focus: document.activeElement.id || document.activeElement.tagName,
    hint: document.getElementById('hint')?.hidden === false }));
  check(after.focus !== 'canvas', 'Tab left the focus on the canvas');
  check(after.hint, 'the canvas lost the focus and the page does not say "click or tap to steer"');
  console.log(`keys: ${JSON.stringify(taken)}; after Tab the focus is on ${after.focus}`);
  await page.close();
}

async function lostContext(browser) {
  const page = await browser.newPage();
  const glLines = [];
  page.on('console', (message) => glLines.push(message.text()));
  await page.goto(`${url}?time=1000`);
  await waitForFirstFrame(page);
  await page.evaluate(() => {
    window.loseContext = document.getElementById('canvas').getContext('webgl2')
        .getExtension('WEBGL_lose_context');
    window.loseContext.loseContext();
  });
  const lost = await shownMessage(page);
  check(/context was lost/.test(lost.text), `a lost context: the page says "${lost.text}"`);
  await sleep(500);
  await page.evaluate(() => window.loseContext.restoreContext());
  await page.waitForFunction(() => /given the WebGL context back/.test(
      document.getElementById('message').innerText), { timeout: 10000 }).catch(() => {
    failures.push('a restored context: the page does not say so');
  });
  await sleep(1500);  // frames the program might still present
  // What the text asks for is what its button does.
  const said = await page.evaluate(() => ({
    text: document.getElementById('message-text').innerText,
    buttons: [...document.querySelectorAll('#message button')]
        .filter((button) => !button.hidden).map((button) => button.innerText) }));
  check(said.buttons.length === 1 && said.text.includes(said.buttons[0]),
        `a restored context: the page says "${said.text}" beside ${JSON.stringify(said.buttons)}`);
  const flood = glLines.filter((line) => /INVALID_|GL_INVALID|WebGL:/.test(line));
  check(flood.length === 0, `a restored context: ${flood.length} GL lines on the console, ` +
        `the first "${flood[0]}"`);
  console.log(`a lost context: ${lost.text.split('\n')[0]}`);
  await page.close();
}

async function hiddenTab(browser) {
  const page = await browser.newPage();
  await countPresents(page);
  await page.goto(`${url}?time=1000`);
  await waitForFirstFrame(page);
  await sleep(300);
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(300);  // a present already under way may finish
  const hidden = await page.evaluate(() => document.hidden);
  const start = await page.evaluate(() => window.presents);
  await sleep(2000);
  const end = await page.evaluate(() => window.presents);
  await page.bringToFront();
  await sleep(1000);
  const shown = await page.evaluate(() => window.presents);
  if (check(hidden, 'another tab in front: the page was not hidden (the test cannot tell)')) {
    check(end === start, `a hidden tab presented ${end - start} frames in 2 s`);
    check(shown > end, 'the tab shown again presents no frame');
  }
  console.log(`hidden tab: ${end - start} presents in 2 s; ${shown - end} in 1 s once shown`);
  await other.close();
  await page.close();
}

// Each scenario on its own: one that throws fails and the next still runs.
async function scenario(name, run) {
  try {
    await run();
  } catch (error) {
    failures.push(`${name}: ${error.message}`);
  }
}

const browser = await launchBrowser();
try {
  await scenario('bad queries', () => badQueries(browser));
  await scenario('unknown names', () => unknownNames(browser));
  await scenario('missing files', () => missingFiles(browser));
  await scenario('a data file that does not decode', () => undecodableData(browser));
  await scenario('a wasm cut short', () => wasmCutShort(browser));
  await scenario('JavaScript off', () => javaScriptOff(browser));
  await scenario('opened from a file', () => openedFromFile(browser));
  await scenario('a normal run', () => normalLoad(browser));
  await scenario('resized', () => resized(browser));
  await scenario('the browser\'s keys', () => browserKeys(browser));
  await scenario('a lost context', () => lostContext(browser));
  await scenario('a hidden tab', () => hiddenTab(browser));
} finally {
  await browser.close();
}
await scenario('no WebGL 2', noWebGl2);
for (const failure of failures) console.error(`FAIL: ${failure}`);
process.exit(failures.length > 0 ? 1 : 0);
