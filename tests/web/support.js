// What the browser tests share: a static server for the web build, headless Chromium on the
// software renderer, and the page hooks of the game.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { execFileSync } from 'node:child_process';
import { dirname, extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';

export const repoDir = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const webDir = resolve(process.env.CARGOTOWN_WEB_DIR ?? join(repoDir, 'build-web/web'));
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
}

// Serves the web build; resolves to { origin, close }.
export async function startServer() {
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, 'http://localhost').pathname;
    const file = join(webDir, path === '/' ? 'index.html' : path);
    if (!file.startsWith(webDir)) return response.writeHead(403).end();
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { origin: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}

export function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
}

export async function openGame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.cargotownReady === true, null, { timeout: 60000 });
  await page.waitForTimeout(300);  // the first frames start the scene
}

export const dump = (page) => page.evaluate(() => window.cargotownDump());

// Starts the page's game from a save of `keys` ({ key: [type, value] }), put in the browser's
// storage as the game keeps it, before the game reads it.
export function seedSave(page, keys) {
  return page.addInitScript((entries) => {
    for (const [key, [type, value]] of Object.entries(entries))
      localStorage.setItem('SaveData/' + key, JSON.stringify({ type, value }));
  }, keys);
}

// A target's position in page coordinates.
export async function where(page, name) {
  return page.evaluate((target) => {
    const pixel = window.cargotownTarget(target);
    if (!pixel) return null;
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return { x: box.left + pixel[0] * box.width / canvas.width, y: box.top + pixel[1] * box.height / canvas.height };
  }, name);
}

export async function until(page, check, what) {
  for (let i = 0; i < 300; i++) {  // 30 s: software rendering on a busy machine is slow
    if (check(await dump(page))) return;
    await page.waitForTimeout(100);
  }
  assert.fail(`timed out waiting for ${what}`);
}
