// The browser build's tests, one case per run: node page-tests.js CASE PAGE_DIR [SERVER BOT].
// Exit 0 passed, 1 failed, 77 skipped (no page built). Each case waits on what the game reports
// of itself (Module.report()), never on a clock, with a generous bound on how long it waits.
'use strict';
const fs = require('fs');
const path = require('path');
const { launch, serve } = require('./browser');
const online = require('./online');

const [caseName, pageDir, serverProgram, botProgram] = process.argv.slice(2);

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Waits until the report satisfies the predicate; fails naming what was awaited.
async function until(page, what, predicate, seconds = 120) {
  const deadline = Date.now() + seconds * 1000;
  let report = {};
  while (Date.now() < deadline) {
    report = await page.evaluate(() => (typeof Module !== 'undefined' && Module.report ? Module.report() : {}));
    if (predicate(report)) return report;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`gave up waiting for ${what}; last report: ${JSON.stringify(report).slice(0, 1500)}`);
}

// A canvas pixel (drawable pixels) in the page's CSS pixels.
async function cssPoint(page, at) {
  return page.evaluate(([x, y]) => {
    const c = Module.canvas;
    const r = c.getBoundingClientRect();
    return { x: r.left + x * r.width / c.width, y: r.top + y * r.height / c.height };
  }, at);
}

async function tap(page, at) {
  const p = await cssPoint(page, at);
  await page.touchscreen.tap(p.x, p.y);
}

// Distinct colours in the page's screenshot, decoded by the browser itself.
async function screenshotColours(page, file) {
  const png = await page.screenshot({ path: file, encoding: 'base64' });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const seen = new Set();
    for (let i = 0; i < pixels.length; i += 4) seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    return seen.size;
  }, png);
}

// A phone's screen in CSS pixels. One device pixel per CSS pixel: Chromium without a GPU draws
// the canvas in software, and a 3x screen would slow every case down.
// Taps the named button until it goes away, as a player taps again a button that did not react
// (a tap during a scene's fade-in is not taken).
async function pressButton(page, name) {
  for (let attempt = 0; attempt < 5; ++attempt) {
    const shown = await until(page, `the ${name}`, (r) => r.controls && r.controls[name], 60);
    await tap(page, shown.controls[name]);
    try {
      await until(page, `the ${name} gone`, (r) => r.controls && !r.controls[name], 3);
      return;
    } catch (e) { /* tap again */ }
  }
  throw new Error(`the ${name} did not react to five taps`);
}

// Types into the focused game field through the page's keyboard box, as a phone's keyboard does.
async function typeInField(page, field, text) {
  await tap(page, field);
  await until(page, 'a text field focused', (r) => r.textFocused === true);
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'keyboard', { timeout: 10000 });
  await page.keyboard.type(text);
}

// The start-up scene's name question, answered.
async function enterName(page, name) {
  const report = await until(page, 'the name question', (r) => r.controls && r.controls.NameField && r.controls.SaveNameButton);
  await typeInField(page, report.controls.NameField, name);
  await until(page, `'${name}' in the field`, (r) => r.fields && r.fields.NameField === name);
  await tap(page, report.controls.SaveNameButton);
  await until(page, 'the name stored', (r) => r.playerName === name);
}

const phone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

const cases = {
  // The page starts the single-player match and draws the board: many colours, not a blank canvas.
  async page_shows_the_board(page, url) {
    await page.goto(url + '?scene=4&seed=11&mute=1');
    const report = await until(page, 'the board on screen', (r) => r.frames > 30 && r.slots && r.scene === 4);
    const shot = path.join(process.env.WEB_TEST_OUT || '.', 'page_shows_the_board.png');
    const colours = await screenshotColours(page, shot);
    check(colours > 500, `the screenshot has only ${colours} colours: the canvas looks blank`);
    check(report.slots.length === 15, 'fifteen insert slots');
    console.log(`first frame after ${await page.evaluate(() => Module.firstFrameMs)} ms; ${colours} colours`);
  },

  // ?autopilot=0.5 plays the local side of a single-player match until it is decided.
  async autopilot_plays_a_match_to_its_end(page, url) {
    await page.goto(url + '?autopilot=0.5&seed=3&mute=1&fast=16');
    const report = await until(page, 'a decided match', (r) => r.decided && r.decided.length >= 1, 600);
    check(report.pushes.length > 0 || report.settled.length > 0, 'the match had turns');
    console.log(`decided after ${report.frames} frames; points ${JSON.stringify(report.points)}`);
  },

  // One tap through touch emulation on a slot selects it once: a second press would push.
  async a_tap_selects_a_slot_once(page, url) {
    await page.goto(url + '?scene=4&seed=5&mute=1&fast=4');
    await pressButton(page, 'DifficultyButton/Normal');
    let report = await until(page, 'the player\'s turn', (r) => r.myTurn === true && r.activeSelection === 7, 180);
    // The turn's timer starts after its banner; a press before then is not taken.
    await new Promise((r) => setTimeout(r, 1500));
    report = await until(page, 'the turn still open', (r) => r.myTurn === true && r.pushes.length === 0);
    const slot = 2;
    await tap(page, report.slots[slot]);
    report = await until(page, `slot ${slot} selected`, (r) => r.selections.includes(slot), 20);
    // Some frames later the tap has had every chance to count again.
    const frames = report.frames;
    report = await until(page, 'ten more frames', (r) => r.frames >= frames + 10, 20);
    check(report.selections.filter((s) => s === slot).length === 1,
      `slot ${slot} was selected ${report.selections.filter((s) => s === slot).length} times: ${report.selections}`);
    check(report.pushes.length === 0, `the tap pushed the block: pushes ${report.pushes}`);
    check(report.activeSelection === slot, `the selection is ${report.activeSelection}`);
  },

  // A name typed through the page's keyboard box is stored in IndexedDB and is there after a reload.
  async settings_survive_a_reload(page, url) {
    await page.goto(url + '?mute=1');
    await enterName(page, 'Tapper 9');
    await page.waitForFunction(() => Module.settingsSynced > 0, { timeout: 10000 });
    await page.reload();
    const report = await until(page, 'the main menu after the reload', (r) => r.scene === 1);
    check(report.playerName === 'Tapper 9', `after the reload the name is '${report.playerName}'`);
  },

  // A browser and marbleton-bot play one match through the room server, the page over its
  // WebSocket port (which also serves the page), the bot over ENet; their settled boards agree.
  async a_browser_and_a_bot_play_online(page) {
    const server = await online.startServer(serverProgram, pageDir);
    const bot = online.startBot(botProgram, server.enetPort);
    try {
      const code = await bot.code;
      console.log(`the bot's room has the code ${code}`);
      await page.goto(`${server.pageUrl}?autopilot=0.5&scene=0&mute=1&fast=4&seed=9`);
      await enterName(page, 'Browser');
      for (const button of ['PlayButton', 'WithFriendButton', 'UI_Button_Join']) {
        await pressButton(page, button);
      }
      const field = await until(page, 'the code field', (r) => r.controls && r.controls.UI_MM_FriendCode);
      await typeInField(page, field.controls.UI_MM_FriendCode, code);
      await until(page, 'the code in its field', (r) => r.fields && r.fields.UI_MM_FriendCode === code);
      let report = await until(page, 'the join button', (r) => r.controls && r.controls.JoinRoomButton);
      await tap(page, report.controls.JoinRoomButton);
      report = await until(page, 'the online match', (r) => r.scene === 2, 60);
      console.log('the online match began');
      report = await until(page, 'the online match decided', (r) => r.scene === 2 && r.decided.length >= 1, 540);
      const botBoards = await bot.finished;
      check(report.settled.length > 0, 'the browser saw settled turns');
      check(JSON.stringify(report.settled) === JSON.stringify(botBoards),
        `the boards differ: the browser settled ${report.settled.length} turns, the bot ${botBoards.length}; ` +
        `first difference at turn ${report.settled.findIndex((b, i) => JSON.stringify(b) !== JSON.stringify(botBoards[i]))}`);
      console.log(`${report.settled.length} settled turns agree; points ${JSON.stringify(report.points)}`);
    } catch (e) {
      console.log(`the server's log:\n${server.log()}`);
      throw e;
    } finally {
      bot.stop();
      server.stop();
    }
  },
};

async function main() {
  check(cases[caseName], `no case named ${caseName}; the cases: ${Object.keys(cases).join(', ')}`);
  if (!pageDir || !fs.existsSync(path.join(pageDir, 'index.html')) ||
      !fs.existsSync(path.join(__dirname, 'node_modules', 'puppeteer-core'))) {
    console.log(`no page in ${pageDir} or no puppeteer-core in tests/web: run make web`);
    process.exit(77);
  }
  const site = await serve(pageDir);
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: phone, userAgent: await browser.userAgent() });
    page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
    page.on('console', (m) => {
      if (m.type() === 'error' || (process.env.WEB_TEST_VERBOSE && !/WebGL|GL Driver/.test(m.text()))) {
        console.log(`page console: ${m.text()}`);
      }
    });
    await cases[caseName](page, site.url);
    console.log(`${caseName}: passed`);
  } finally {
    await browser.close();
    site.close();
  }
}

main().catch((e) => {
  console.error(`${caseName}: FAILED: ${e.message}`);
  process.exit(1);
});
