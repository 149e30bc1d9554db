// The page's start-up and its yields, measured in the system's chromium
// (headless, real time):
//   node page_startup.mjs check SITE_URL
//     one run of ?time=1000&frames=120: fails (exit 1) unless the run ends
//     with exit code 0, the first frame was marked, the page's event loop
//     ran between the WebGL context's creation and the first frame (start-up
//     yields) and all through the run (each present yields), and pelto.wasm and pelto.data were each fetched
//     once, the fetch started before pelto.js had arrived, and did not fail.
//     Prints the longest main-thread task after the context was made.
// (bench/web measures start-up against other pages: bench/web_baseline/.)
import { launchBrowser } from './launch_browser.mjs';

const [mode, siteUrl] = process.argv.slice(2);
if (mode !== 'check' || !siteUrl) {
  console.error('usage: node page_startup.mjs check SITE_URL');
  process.exit(2);
}
const site = siteUrl.replace(/\/?$/, '/');
const kFrames = 120;

// Runs in the page before its own scripts: when the first WebGL 2 context
// is made, the main thread's busy stretches (the gaps between the ticks of a
// 5 ms timer: headless chromium reports no long tasks), and how often the
// timer ran between the first frame and the end of the run.
function instrument() {
  window.peltoProbe = { contextMs: null, gaps: [], ticks: 0, ticksAfterFirstFrame: 0 };
  const probe = window.peltoProbe;
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
    const context = getContext.call(this, type, ...rest);
    if (type === 'webgl2' && context && probe.contextMs === null) probe.contextMs = performance.now();
    return context;
  };
  let last = performance.now();
  setInterval(() => {
    const now = performance.now();
    if (now - last > 20) probe.gaps.push({ start: last, end: now });
    last = now;
    if (window.peltoExitCode === undefined &&
        performance.getEntriesByName('pelto-first-frame').length > 0) {
      ++probe.ticksAfterFirstFrame;
    }
  }, 5);
}

// The longest the main thread was busy in one stretch after the context was
// made (an interval that began before it counts from its creation), until
// the first frame.
function longestAfterContext(probe, firstFrameMs) {
  let longest = 0;
  for (const gap of probe.gaps) {
    if (gap.end <= probe.contextMs || gap.start >= firstFrameMs) continue;
    longest = Math.max(longest, gap.end - Math.max(gap.start, probe.contextMs));
  }
  return longest;
}

async function openPage(browser) {
  const page = await browser.newPage();
  const log = { console: [], failed: [], responses: [] };
  page.on('console', (message) => log.console.push(`${message.type()}: ${message.text()}`));
  page.on('requestfailed', (request) => log.failed.push(request.url()));
  page.on('response', (response) => {
    if (response.status() >= 400) log.failed.push(`${response.status()} ${response.url()}`);
  });
  await page.evaluateOnNewDocument(instrument);
  return { page, log };
}

async function markTime(page, name) {
  await page.waitForFunction((mark) => performance.getEntriesByName(mark).length > 0,
                             { timeout: 60000, polling: 50 }, name).catch(() => {
    throw new Error(`the page made no '${name}' mark within 60 s`);
  });
  return page.evaluate((mark) => performance.getEntriesByName(mark)[0].startTime, name);
}

async function peltoFirstFrame(browser, query) {
  const { page, log } = await openPage(browser);
  await page.goto(`${site}index.html?${query}`);
  const ms = await markTime(page, 'pelto-first-frame');
  const probe = await page.evaluate(() => window.peltoProbe);
  return { page, log, ms, longestMs: longestAfterContext(probe, ms) };
}

async function check(browser) {
  const { page, log, ms, longestMs } =
    await peltoFirstFrame(browser, `time=1000&frames=${kFrames}&stats=1`);
  // Two seconds of frames; a run that stops presenting does not end.
  await page.waitForFunction(() => window.peltoExitCode !== undefined,
                             { timeout: 30000, polling: 100 }).catch(() => {});
  const probe = await page.evaluate(() => ({ ...window.peltoProbe, code: window.peltoExitCode }));
  const resources = await page.evaluate(() => performance.getEntriesByType('resource').map(
    (entry) => ({ file: entry.name.replace(/.*\//, '').replace(/\.[0-9a-f]{12}(\.\w+)$/, '$1'),
                 start: entry.startTime, end: entry.responseEnd })));
  await page.close();
  const problems = [];
  if (probe.code !== 0) {
    problems.push(probe.code === undefined ? 'the run did not end within 30 s'
                                           : `the run ended with exit code ${probe.code}`);
  }
  if (probe.contextMs === null) problems.push('no WebGL 2 context was made');
  // The timer ticked between the two unless one busy stretch spans them.
  if (probe.gaps.some((gap) => gap.start <= probe.contextMs && gap.end >= ms)) {
    problems.push('start-up ran as one task from the WebGL context to the first frame');
  }
  // 120 frames at 60 Hz: two seconds in which the timer runs hundreds of
  // times if each present hands the time back to the browser, and not at
  // all if the presents do not.
  const during = probe.ticksAfterFirstFrame;
  if (during < kFrames / 4) {
    problems.push(`the page's timer ran ${during} times during ${kFrames} presents`);
  }
  const script = resources.find((r) => r.file === 'pelto.js');
  for (const file of ['pelto.wasm', 'pelto.data']) {
    const fetched = resources.filter((r) => r.file === file);
    if (fetched.length !== 1) problems.push(`${file} was fetched ${fetched.length} times`);
    if (fetched.length && script && fetched[0].start >= script.end) {
      problems.push(`${file} was asked for only after pelto.js had arrived`);
    }
  }
  const failed = log.failed.filter((line) => /pelto\./.test(line));
  if (failed.length) problems.push(`failed requests: ${failed.join(', ')}`);
  // A preload the program does not use, or uses with other settings, is
  // fetched twice and said on the console.
  const preload = log.console.filter((line) => /preload/i.test(line));
  if (preload.length) problems.push(`the console says:\n  ${preload.join('\n  ')}`);
  console.log(`first frame at ${ms.toFixed(0)} ms (WebGL context at ${probe.contextMs?.toFixed(0)} ms); ` +
              `the timer ran ${during} times during the run; longest main-thread task after the ` +
              `context ${longestMs.toFixed(0)} ms`);
  if (problems.length) {
    console.error(`start-up check failed:\n- ${problems.join('\n- ')}`);
    return 1;
  }
  return 0;
}

const browser = await launchBrowser();
let status = 1;
try {
  status = await check(browser);
} catch (error) {
  console.error(`page_startup.mjs ${mode}: ${error.message}`);
} finally {
  await browser.close();
}
process.exit(status);
