// What the browser tests share: their command line (SITE_DIR OUT_DIR), the driver and the
// browser (puppeteer-core from ORVANTA_WEB_DRIVER, the chromium on PATH or CHROMIUM; nothing is
// downloaded), the page's own server on a free port of 127.0.0.1, and the list of checks.
import {spawn, execFileSync} from 'node:child_process';
import {mkdirSync} from 'node:fs';
import {createRequire} from 'node:module';
import {join, resolve} from 'node:path';

let shotsFolder = null;  // where a wait that timed out leaves what the screen showed

// The site and output folders of the command line; the usage and exit 2 without them.
export function folders(test) {
  const [siteArg, outArg] = process.argv.slice(2);
  if (!siteArg || !outArg) {
    console.error(`usage: node tests/web/${test} SITE_DIR OUT_DIR`);
    process.exit(2);
  }
  const out = resolve(outArg);
  mkdirSync(out, {recursive: true});
  shotsFolder = out;
  return {site: resolve(siteArg), out};
}

const driverDir = resolve(process.env.ORVANTA_WEB_DRIVER || 'build/web/driver');
export const puppeteer =
  createRequire(join(driverDir, 'node_modules', '.package'))('puppeteer-core');
export const chromium = process.env.CHROMIUM ||
  execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();

export const failures = [];
export function check(condition, message) {
  if (!condition) failures.push(message);
  console.log(`${condition ? 'ok  ' : 'FAIL'} ${message}`);
}
export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The page's test hook: the buttons and texts the game shows (null until the game runs).
export const probe = (page) =>
  page.evaluate(() => (window.orvantaProbe ? window.orvantaProbe() : null));

// Asks the probe until `test` finds what is waited for, and answers that; after `seconds` it
// leaves the screen in timed_out.png and throws.
export async function waitFor(page, what, test, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const p = await probe(page);
    const found = p && test(p);
    if (found) return found;
    if (Date.now() > end) {
      if (shotsFolder) await page.screenshot({path: join(shotsFolder, 'timed_out.png')});
      throw new Error(`timed out waiting for ${what}`);
    }
    await sleep(100);
  }
}

// Headless Chromium as every test drives it, with a test's own extra switches; root has no
// sandbox.
export function launchBrowser(extraArgs = []) {
  const args = ['--headless=new', '--disable-gpu', '--mute-audio', '--no-first-run',
                '--no-default-browser-check', ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: chromium, args, headless: true});
}

// The page's server: our own, on a free port of 127.0.0.1.
export function startServer(site) {
  const server = spawn(process.execPath, [resolve('scripts/web_serve.mjs'), site, '0'],
                       {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((done, fail) => {
    server.stdout.on('data', (chunk) => {
      const found = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(chunk.toString());
      if (found) done({server, url: found[0]});
    });
    server.on('exit', (code) => fail(new Error(`server exited (${code})`)));
  });
}
