// The loading bar on a slow first visit: a server of the test's own hands the page out at once
// and the program in small pieces over a few seconds, as a slow phone network would; the page's
// "Loading… N %" must be seen rising from below 100 to 100, with its bar growing along, before
// the game takes the screen. Screenshots of the bar half way go to the output folder.
//
//   node tests/web/loading_test.mjs SITE_DIR OUT_DIR
import {createServer} from 'node:http';
import {readFile} from 'node:fs/promises';
import {extname, join, normalize, resolve, sep} from 'node:path';
import {check, failures, folders, launchBrowser, sleep} from './page_kit.mjs';

const {site, out} = folders('loading_test.mjs');
const root = resolve(site);
const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
               '.wasm': 'application/wasm', '.json': 'application/json', '.png': 'image/png'};
// The program in pieces of 32 KB, one every 60 ms: about two seconds for 1 MB.
const piece = 32 * 1024, pause = 60;

const server = createServer(async (request, response) => {
  let path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  if (path.endsWith('/')) path += 'index.html';
  const file = normalize(join(root, path));
  let body;
  try {
    if (!file.startsWith(root + sep)) throw new Error('outside');
    body = await readFile(file);
  } catch {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, {'Content-Type': types[extname(file)] || 'application/octet-stream',
                           'Content-Length': body.length, 'Cache-Control': 'no-store'});
  if (extname(file) !== '.wasm') {
    response.end(body);
    return;
  }
  for (let at = 0; at < body.length; at += piece) {
    response.write(body.subarray(at, at + piece));
    await sleep(pause);
  }
  response.end();
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const url = `http://127.0.0.1:${server.address().port}/`;

const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  await page.emulate({viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                                 hasTouch: true},
                      userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile'});
  // Every text the status line shows, with the bar's width at that moment.
  await page.evaluateOnNewDocument(() => {
    window.loadingSeen = [];
    document.addEventListener('DOMContentLoaded', () => {
      const text = document.getElementById('status-text');
      const bar = document.querySelector('#progress div');
      new MutationObserver(() => window.loadingSeen.push(
        {text: text.textContent, width: parseFloat(bar.style.width) || 0}))
        .observe(text, {childList: true, characterData: true, subtree: true});
    });
  });
  await page.goto(url, {waitUntil: 'domcontentloaded'});
  let shots = 0;
  for (let i = 0; i < 100 && shots < 2; ++i) {
    await sleep(200);
    const percent = await page.evaluate(() => {
      const found = /(\d+)%/.exec(document.getElementById('status-text').textContent);
      return found ? Number(found[1]) : null;
    });
    if (percent !== null && percent > 25 * (shots + 1) && percent < 100)
      await page.screenshot({path: join(out, `loading_${++shots}_${percent}.png`)});
  }
  await page.waitForFunction(() => window.orvantaStats && window.orvantaStats.frames > 0,
                             {timeout: 60000});
  const seen = await page.evaluate(() => window.loadingSeen);
  const percents = seen.map((s) => /(\d+)%/.exec(s.text)).filter(Boolean).map((m) => Number(m[1]));
  console.log(`     the status line said ${percents.length} percentages: ${percents.slice(0, 4)} … ` +
              `${percents.slice(-2)}`);
  check(percents.filter((p) => p > 0 && p < 100).length >= 5,
        'a slow download shows its progress between 0 and 100 %');
  check(percents.every((p, i) => i === 0 || p >= percents[i - 1]) && percents.at(-1) === 100,
        'the progress only rises, and ends at 100 %');
  check(seen.every((s, i) => i === 0 || s.width >= seen[i - 1].width) &&
          seen.at(-1).width === 100,
        'the bar grows with it to the full width');
  check(shots > 0, 'the bar was seen half way');
  const hidden = await page.evaluate(
    () => getComputedStyle(document.getElementById('status')).display === 'none');
  check(hidden, 'the bar gives the screen to the game once it runs');
} catch (error) {
  check(false, `the run went through (${error.message})`);
} finally {
  await browser.close();
  server.close();
}
console.log(`${failures.length === 0 ? 'the loading bar holds' : `${failures.length} failed`}`);
process.exit(failures.length === 0 ? 0 : 1);
