// The system's chromium, headless, through puppeteer-core: WebGL on
// SwiftShader, nothing fetched in the background. CHROMIUM names another
// binary; as root the sandbox is off, since chromium refuses to start with
// it there. extraArgs adds flags (--disable-webgl2, for one).
import puppeteer from 'puppeteer-core';

export function launchBrowser(extraArgs = []) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    defaultViewport: { width: 1280, height: 800, deviceScaleFactor: 1 },
  });
}
