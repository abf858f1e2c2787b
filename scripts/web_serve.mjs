// Serves a folder on 127.0.0.1 for trying the browser build: the right types for the page's
// files, gzip when the browser takes it, and nothing outside the folder.
//   node scripts/web_serve.mjs FOLDER [PORT]   (port 0: any free port, printed on start)
import {createServer} from 'node:http';
import {readFile, stat} from 'node:fs/promises';
import {extname, join, normalize, resolve, sep} from 'node:path';
import {gzipSync} from 'node:zlib';

const root = resolve(process.argv[2] || 'build/web/site');
const port = Number(process.argv[3] || 8080);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.json': 'application/json', '.png': 'image/png',
};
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
  const headers = {'Content-Type': types[extname(file)] || 'application/octet-stream',
                   'Cache-Control': 'no-cache', 'X-Content-Type-Options': 'nosniff'};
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
