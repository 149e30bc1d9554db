// Loads the page in the system's chromium, headless, in real time (no
// virtual clock), waits for the run to end and prints the program's stats
// line from the console:
//   node page_stats.mjs URL_WITH_QUERY
// The query should hold frames=N and stats=1. Exits 1 when the run does not
// end with exit code 0 or prints no stats line.
import { launchBrowser } from './launch_browser.mjs';

const url = process.argv[2];
if (!url) {
  console.error('usage: node page_stats.mjs URL_WITH_QUERY');
  process.exit(2);
}
const browser = await launchBrowser();
let status = 1;
try {
  const page = await browser.newPage();
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  await page.goto(url);
  await page.waitForFunction(() => window.peltoExitCode !== undefined,
                             { timeout: 600000, polling: 100 });
  const code = await page.evaluate(() => window.peltoExitCode);
  const stats = lines.find((line) => line.startsWith('pelto: frames='));
  if (code === 0 && stats) {
    console.log(stats);
    status = 0;
  } else {
    console.error(`the run ended with exit code ${code}:\n${lines.join('\n')}`);
  }
} finally {
  await browser.close();
}
process.exit(status);
