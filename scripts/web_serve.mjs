// Serves a folder on 127.0.0.1 for trying the browser build as a static host should serve it:
// the right types, gzip when the browser takes it, files with a hash in their name kept by the
// browser for a year, the rest (the page, its service worker, the settings) checked each time
// against an ETag, and nothing outside the folder.
//   node scripts/web_serve.mjs FOLDER [PORT]   (port 0: any free port, printed on start)
import {createServer} from 'node:http';
import {readFile, stat} from 'node:fs/promises';
import {extname, join, normalize, resolve, sep} from 'node:path';
import {gzipSync} from 'node:zlib';
import {createHash} from 'node:crypto';

const root = resolve(process.argv[2] || 'build/web/site');
const port = Number(process.argv[3] || 8080);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.json': 'application/json', '.png': 'image/png',
};
// page.0123456789ab.js: the name changes whenever the contents do.
const versioned = /\.[0-9a-f]{12}\.[a-z]+$/;
const compressed = new Map();  // path -> {mtime, gzip bytes}: compressed once per version

const server = createServer(async (request, response) => {
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch {
    response.writeHead(400).end();
    return;
  }
  if (path.endsWith('/')) path += 'index.html';
  const file = normalize(join(root, path));
  if (file !== root && !file.startsWith(root + sep)) {
    response.writeHead(403).end();
    return;
  }
  let body, modified;
  try {
    modified = (await stat(file)).mtimeMs;
    body = await readFile(file);
  } catch {
    response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
    return;
  }
  const etag = '"' + createHash('sha1').update(body).digest('hex').slice(0, 20) + '"';
  const headers = {'Content-Type': types[extname(file)] || 'application/octet-stream',
                   'Cache-Control': versioned.test(file) ? 'public, max-age=31536000, immutable'
                                                         : 'no-cache',
                   'ETag': etag, 'Vary': 'Accept-Encoding', 'X-Content-Type-Options': 'nosniff'};
  if (request.headers['if-none-match'] === etag) {
    response.writeHead(304, headers).end();
    return;
  }
  if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
    let entry = compressed.get(file);
    if (!entry || entry.modified !== modified) {
      entry = {modified, bytes: gzipSync(body, {level: 9})};
      compressed.set(file, entry);
    }
    body = entry.bytes;
    headers['Content-Encoding'] = 'gzip';
  }
  headers['Content-Length'] = body.length;
  response.writeHead(200, headers);
  response.end(request.method === 'HEAD' ? undefined : body);
});

server.listen(port, '127.0.0.1', () => {
  console.log(`Serving ${root} on http://127.0.0.1:${server.address().port}/`);
});
