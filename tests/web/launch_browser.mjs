// The system's chromium, headless, through puppeteer-core: WebGL on
// SwiftShader, nothing fetched in the background, the viewport the size of
// the viewer's canvas. CHROMIUM names another binary; as root the sandbox
// is off, since chromium refuses to start with it there.
import puppeteer from 'puppeteer-core';

export function launchBrowser() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    defaultViewport: { width: 624, height: 441, deviceScaleFactor: 1 },
  });
}
