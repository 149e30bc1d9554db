// A rebuilt site is never run half old and half new:
//   node page_versions.mjs WEB_BUILD_DIR TREE
// Makes a site from the build's files (the way TREE makes one: its
// web/make_site.py, or a plain copy of the listed files where it has none),
// each file marked "version 1", deployed a day ago; serves it with TREE's
// scripts/serve-web.sh; visits it; rebuilds it in place with every file
// marked "version 2"; visits it again and reloads. Each visit must run one
// version only (index.html, page.css, every script and the wasm), and the
// reload the new one.
import { spawn } from 'node:child_process';
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync,
         utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser } from './launch_browser.mjs';
import { sleep } from './page_helpers.mjs';

const [build, tree] = process.argv.slice(2);
if (!build || !tree) {
  console.error('usage: node page_versions.mjs WEB_BUILD_DIR TREE');
  process.exit(2);
}
const names = readFileSync(join(build, 'site_files.txt'), 'utf8').split('\n').filter(Boolean);
const scratch = mkdtempSync(join(tmpdir(), 'pelto-versions-'));

// A wasm custom section "pelto-version" holding one byte.
function wasmSection(version) {
  const name = Buffer.from('pelto-version');
  const payload = Buffer.concat([Buffer.from([name.length]), name, Buffer.from([version])]);
  return Buffer.concat([Buffer.from([0, payload.length]), payload]);
}

// The build's files, each carrying VERSION where the page can read it.
function markedFiles(version) {
  const dir = join(scratch, `v${version}`);
  mkdirSync(dir);
  for (const name of names) {
    let content = readFileSync(join(build, name));
    if (name.endsWith('.js')) {
      content = Buffer.concat([content, Buffer.from(
          `\n;(self.peltoVersions = self.peltoVersions || {})['${name}'] = ${version};\n`)]);
    } else if (name.endsWith('.css')) {
      content = Buffer.concat([content, Buffer.from(`\n:root { --pelto-version: ${version}; }\n`)]);
    } else if (name.endsWith('.html')) {
      content = Buffer.from(content.toString().replace(
          '</head>', `<meta name="pelto-version" content="${version}">\n</head>`));
    } else if (name.endsWith('.wasm')) {
      content = Buffer.concat([content, wasmSection(version)]);
    }
    writeFileSync(join(dir, name), content);
  }
  copyFileSync(join(build, 'site_files.txt'), join(dir, 'site_files.txt'));
  return dir;
}

const deploy = join(scratch, 'deploy');
const site = join(deploy, 'site');
function makeSite(from, daysOld) {
  const maker = join(tree, 'web', 'make_site.py');
  if (existsSync(maker)) {
    execFileSync('python3', [maker, from, site], { stdio: 'ignore' });
  } else {
    rmSync(site, { recursive: true, force: true });
    mkdirSync(site, { recursive: true });
    for (const name of names) copyFileSync(join(from, name), join(site, name));
  }
  const when = Date.now() / 1000 - daysOld * 86400;
  for (const name of readdirSync(site)) utimesSync(join(site, name), when, when);
}

// What ran: the version of each file the page used.
function recordWasm() {
  const note = (module) => {
    const [section] = WebAssembly.Module.customSections(module, 'pelto-version');
    window.peltoWasmVersion = section ? new Uint8Array(section)[0] : 'unmarked';
  };
  const streaming = WebAssembly.instantiateStreaming;
  WebAssembly.instantiateStreaming = (...args) => streaming(...args).then((result) => {
    note(result.module);
    return result;
  });
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = (...args) => instantiate(...args).then((result) => {
    if (result.module) note(result.module);
    return result;
  });
}
async function versionsRun(page) {
  await page.waitForFunction(() => window.peltoExitCode !== undefined ||
                                   document.getElementById('message')?.hidden === false,
                             { timeout: 60000 }).catch(() => {});
  return page.evaluate(() => ({
    'index.html': +document.querySelector('meta[name=pelto-version]')?.content,
    'page.css': +getComputedStyle(document.documentElement).getPropertyValue('--pelto-version'),
    ...window.peltoVersions,
    'pelto.wasm': window.peltoWasmVersion,
  }));
}

const failures = [];
let server = null;
let browser = null;
try {
  const first = markedFiles(1);
  const second = markedFiles(2);
  makeSite(first, 1);
  server = spawn(join(tree, 'scripts', 'serve-web.sh'), ['0'],
                 { env: { ...process.env, WEB_BUILD_DIR: deploy }, stdio: ['ignore', 'pipe', 'pipe'] });
  let log = '';
  server.stdout.on('data', (data) => { log += data; });
  server.stderr.on('data', (data) => { log += data; });
  let port = null;
  for (let i = 0; i < 100 && !port; ++i) {
    await sleep(100);
    port = / port (\d+)/.exec(log)?.[1];
  }
  if (!port) throw new Error(`the server did not start:\n${log}`);
  const url = `http://127.0.0.1:${port}/index.html?time=1000&frames=30`;

  browser = await launchBrowser();
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(recordWasm);
  const visits = [];
  await page.goto(url);
  visits.push(['the first visit', await versionsRun(page), 1]);
  makeSite(second, 0);  // rebuilt in place, as scripts/build-web.sh does
  await page.goto(url);
  visits.push(['a visit after the rebuild', await versionsRun(page), null]);
  await page.reload();
  visits.push(['a reload after the rebuild', await versionsRun(page), 2]);
  for (const [label, versions, expected] of visits) {
    const kinds = new Set(Object.values(versions));
    const marked = names.filter((name) => !name.endsWith('.data'));
    const complete = marked.every((name) => versions[name] !== undefined);
    const line = `${label}: ${JSON.stringify(versions)}`;
    if (kinds.size !== 1 || !complete) failures.push(`${line}: old and new files together`);
    else if (expected !== null && !kinds.has(expected)) failures.push(`${line}: not version ${expected}`);
    console.log(line);
  }
} catch (error) {
  failures.push(error.message);
} finally {
  if (browser) await browser.close();
  if (server) server.kill();
  rmSync(scratch, { recursive: true, force: true });
}
for (const failure of failures) console.error(`FAIL: ${failure}`);
process.exit(failures.length > 0 ? 1 : 0);
