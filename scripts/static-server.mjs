// SPDX-License-Identifier: MIT
// Serves a folder over HTTP on 127.0.0.1 only, as any static web server
// would: GET and HEAD of its files, nothing else.
//   node scripts/static-server.mjs FOLDER [PORT]   (PORT 0: any free port)
// Prints the address once it listens. Imported, startServer(folder, port)
// gives the listening server; startServer(folder, port, { lastModifiedOnly: true })
// serves as many simple servers do (python's http.server among them): each
// file's modification time as Last-Modified, no Cache-Control, and 304 to a
// request whose If-Modified-Since is not older, so that browsers cache by
// heuristic; { types: { '.wasm': 'application/octet-stream' } } sends those
// extensions with other types, as a misconfigured server does.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json; charset=utf-8',
  '.xml': 'application/xml; charset=utf-8',
};

export function startServer(folder, port = 0, { lastModifiedOnly = false, types = {} } = {}) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405).end();
      return;
    }
    let path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(root, path));
    if (!file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      const headers = {
        'Content-Type': types[extname(file)] ?? kTypes[extname(file)] ?? 'application/octet-stream',
        'Content-Length': body.length,
      };
      if (!lastModifiedOnly) {
        headers['Cache-Control'] = 'no-cache';
      } else {
        const lastModified = (await stat(file)).mtime;
        headers['Last-Modified'] = lastModified.toUTCString();
        const since = Date.parse(request.headers['if-modified-since'] ?? '');
        if (!Number.isNaN(since) && since >= Math.floor(lastModified.getTime() / 1000) * 1000) {
          response.writeHead(304, { 'Last-Modified': headers['Last-Modified'] }).end();
          return;
        }
      }
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolveListening) => {
    server.listen(port, '127.0.0.1', () => resolveListening(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder, port = '8080'] = process.argv.slice(2);
  const server = await startServer(folder, Number(port));
  console.log(`Serving ${folder} at http://127.0.0.1:${server.address().port}/`);
}
