// The browser build's figures, each over several runs (median, min, max), in headless Chromium
// on loopback: the download (wasm + js + data) compressed with gzip and brotli, the time from
// the page's start to its first drawn frame, and the frame time over a busy autopilot match
// (the game's work per frame, and the interval between the browser's animation frames).
// Usage: node bench/web/figures.js [PAGE_DIR] [RUNS] [SCREENSHOT.png]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { launch, serve } = require('../../tests/web/browser');

const pageDir = process.argv[2] || path.join(__dirname, '../../build/web');
const runs = Number(process.argv[3] || 5);
const screenshot = process.argv[4];
const phone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const fmt = (v) => v.toFixed(2);
  return `median ${fmt(sorted[Math.floor(sorted.length / 2)])}, min ${fmt(sorted[0])}, max ${fmt(sorted[sorted.length - 1])}`;
}

function sizes() {
  let raw = 0, gzip = 0, brotli = 0;
  for (const name of ['marbleton.wasm', 'marbleton.js', 'marbleton.data']) {
    const data = fs.readFileSync(path.join(pageDir, name));
    raw += data.length;
    gzip += zlib.gzipSync(data, { level: 9 }).length;
    brotli += zlib.brotliCompressSync(data, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }
  const mb = (b) => (b / 1e6).toFixed(2) + ' MB';
  console.log(`download: ${mb(raw)} raw, ${mb(gzip)} gzip -9, ${mb(brotli)} brotli 11`);
}

async function report(page) {
  return page.evaluate(() => (typeof Module !== 'undefined' && Module.report ? Module.report() : {}));
}

async function waitReport(page, predicate, seconds) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const r = await report(page);
    if (predicate(r)) return r;
    if (Date.now() > deadline) throw new Error('gave up waiting: ' + JSON.stringify(r).slice(0, 300));
    await new Promise((res) => setTimeout(res, 50));
  }
}

async function firstFrame(browser, url) {
  const page = await browser.newPage();
  await page.emulate({ viewport: phone, userAgent: await browser.userAgent() });
  await page.goto(url + '?scene=4&mute=1', { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.firstFrameMs > 0, { timeout: 60000 });
  const ms = await page.evaluate(() => Module.firstFrameMs);
  await page.close();
  return ms;
}

// The page as a phone shows it (a 390 x 844 screen at three device pixels per CSS pixel), some
// turns into an autopilot match.
async function phoneScreenshot(browser, url, file) {
  const page = await browser.newPage();
  await page.emulate({ viewport: { ...phone, deviceScaleFactor: 3 }, userAgent: await browser.userAgent() });
  await page.goto(url + '?autopilot=0.5&seed=4&mute=1&fast=4');
  await waitReport(page, (r) => r.settled && r.settled.length >= 3, 180);
  await page.screenshot({ path: file });
  await page.close();
}

// 20 s of an autopilot match in real time, from the first push on.
async function busyMatch(browser, url, seed) {
  const page = await browser.newPage();
  await page.emulate({ viewport: phone, userAgent: await browser.userAgent() });
  await page.goto(`${url}?autopilot=0.5&seed=${seed}&mute=1`);
  await waitReport(page, (r) => r.pushes && r.pushes.length > 0, 120);
  const intervals = await page.evaluate(() => new Promise((resolve) => {
    const times = [];
    const step = (t) => {
      times.push(t);
      if (times.length < 1200) requestAnimationFrame(step); else resolve(times.slice(1).map((v, i) => v - times[i]));
    };
    requestAnimationFrame(step);
  }));
  const r = await report(page);
  await page.close();
  intervals.sort((a, b) => a - b);
  return { work: r.frameMsMedian, workMax: r.frameMsMax, interval: intervals[Math.floor(intervals.length / 2)] };
}

async function main() {
  sizes();
  const site = await serve(pageDir);
  const browser = await launch();
  try {
    const first = [];
    for (let i = 0; i < runs; ++i) {
      first.push(await firstFrame(browser, site.url));
    }
    console.log(`first frame after ${runs} loads (ms since the page began to load): ${spread(first)}`);
    const work = [], interval = [], worst = [];
    for (let i = 0; i < runs; ++i) {
      const m = await busyMatch(browser, site.url, 100 + i);
      work.push(m.work);
      worst.push(m.workMax);
      interval.push(m.interval);
    }
    console.log(`busy match, game work per frame (median of each run's last 600 frames, ms): ${spread(work)}`);
    console.log(`busy match, worst frame of each run (ms): ${spread(worst)}`);
    console.log(`busy match, animation frame interval (median of 1200, ms): ${spread(interval)}`);
    if (screenshot) {
      await phoneScreenshot(browser, site.url, screenshot);
      console.log(`wrote ${screenshot}`);
    }
  } finally {
    await browser.close();
    site.close();
  }
}

main().catch((e) => { console.error(e.message); process.exit(1); });
