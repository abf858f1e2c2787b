// Puts the browser build's site together (scripts/web.sh runs it): every file but the page's
// entry points gets its contents' hash in its name, so that a host may let browsers keep them
// for good; index.html, the manifest and the service worker name this build's files.
//   node scripts/web_site.mjs PROGRAM_DIR ICONS_DIR SOURCE_DIR SITE_DIR [LEADERBOARD_JSON]
import {createHash} from 'node:crypto';
import {copyFileSync, mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import {extname, join, basename} from 'node:path';

const [programDir, iconsDir, sourceDir, siteDir, leaderboard] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: node scripts/web_site.mjs PROGRAM_DIR ICONS_DIR SOURCE_DIR SITE_DIR [LEADERBOARD_JSON]');
  process.exit(2);
}
mkdirSync(siteDir, {recursive: true});
const hash = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 12);
const names = {};  // plain name -> versioned name
function putVersioned(file, bytes) {
  const name = basename(file);
  const versioned = `${name.slice(0, -extname(name).length)}.${hash(bytes)}${extname(name)}`;
  writeFileSync(join(siteDir, versioned), bytes);
  names[name] = versioned;
  return versioned;
}
const fill = (text) => text.replace(/\{\{([\w.-]+)\}\}/g, (all, name) => {
  if (!(name in names)) throw new Error(`no file for ${all}`);
  return names[name];
});

const wasm = readFileSync(join(programDir, 'orvanta.wasm'));
putVersioned('orvanta.wasm', wasm);
// The loader names its program; the page hands it the versioned name instead (locateFile).
putVersioned('orvanta.js', readFileSync(join(programDir, 'orvanta.js')));
putVersioned('page.js', readFileSync(join(sourceDir, 'page.js')));
for (const icon of ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png',
                    'apple-touch-icon.png', 'favicon.png'])
  putVersioned(icon, readFileSync(join(iconsDir, icon)));
putVersioned('manifest.json', Buffer.from(fill(readFileSync(join(sourceDir, 'manifest.json'), 'utf8'))));

const version = hash(Buffer.from(JSON.stringify(names)));
const build = {version, wasm: names['orvanta.wasm'], wasmBytes: wasm.length};
names.build = JSON.stringify(build);
const index = fill(readFileSync(join(sourceDir, 'index.html'), 'utf8'));
writeFileSync(join(siteDir, 'index.html'), index);

if (leaderboard) copyFileSync(leaderboard, join(siteDir, 'leaderboard.json'));
else writeFileSync(join(siteDir, 'leaderboard.json'), '{}\n');

// The service worker keeps the page and what starting it needs; the large home-screen icons
// are fetched by the browser only when it installs the game.
const installOnly = new Set(['icon-512.png', 'icon-maskable-512.png']);
const files = ['./', 'leaderboard.json',
               ...Object.entries(names).filter(([k]) => k !== 'build' && !installOnly.has(k))
                 .map(([, v]) => v)];
writeFileSync(join(siteDir, 'sw.js'),
              `self.orvantaBuild = ${JSON.stringify({version, files})};\n` +
              readFileSync(join(sourceDir, 'sw.js'), 'utf8'));
console.log(`Site version ${version}: ${files.length} files kept for offline play`);
