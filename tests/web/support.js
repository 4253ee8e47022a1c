// What the browser tests share: the site's own server, headless Chromium on the
// software renderer, and the page hooks of the game.
import { execFileSync, spawn } from 'node:child_process';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';

export const repoDir = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const webDir = resolve(process.env.CARGOTOWN_WEB_DIR ?? join(repoDir, 'build-web/site'));

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
}

// Serves the site (or another folder) as the README does, through tools/web/serve.py
// (compressed files, cache headers); resolves to { origin, close }.
export async function startServer(site = webDir) {
  const server = spawn('python3', [join(repoDir, 'tools/web/serve.py'), '--port', '0', site],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
  const origin = await new Promise((done, fail) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const match = /on (http:\/\/[^/\s]+)\//.exec(text);
      if (match) done(match[1]);
    });
    server.on('exit', (code) => fail(new Error(`tools/web/serve.py ended (${code}): ${text}`)));
  });
  return { origin, close: () => server.kill() };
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
