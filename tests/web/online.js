// The real room server and marbleton-bot for the online case, on loopback ports of their own.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const readline = require('readline');

function freeTcpPort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

async function waitFor(what, test, seconds = 20) {
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    const value = await test();
    if (value) return value;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`gave up waiting for ${what}`);
}

function reachable(port) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1', () => { socket.end(); resolve(true); });
    socket.on('error', () => resolve(false));
  });
}

// The server with its ENet port picked by itself and its WebSocket port serving the page.
async function startServer(program, pageDir) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'marbleton-web-online-'));
  const portFile = path.join(dir, 'port');
  const wsPort = await freeTcpPort();
  const log = fs.openSync(path.join(dir, 'server.log'), 'w');
  const child = spawn(program, ['--bind', '127.0.0.1', '--port', '0', '--port-file', portFile, '--ws-port', String(wsPort),
    '--ws-bind', '127.0.0.1', '--web-root', pageDir, '--log-level', 'warn'], { stdio: ['ignore', log, log] });
  const enetPort = await waitFor('the server\'s port file', () => {
    const text = fs.existsSync(portFile) ? fs.readFileSync(portFile, 'utf8').trim() : '';
    return text ? Number(text.split(/\s+/)[0]) : 0;
  });
  await waitFor('the WebSocket port', () => reachable(wsPort));
  return {
    enetPort,
    pageUrl: `http://127.0.0.1:${wsPort}/`,
    log: () => fs.readFileSync(path.join(dir, 'server.log'), 'utf8'),
    stop: () => { child.kill('SIGTERM'); fs.rmSync(dir, { recursive: true, force: true }); },
  };
}

// A bot hosting a friend room: its code, then the 25 codes of every board it saw settle.
function startBot(program, enetPort) {
  const child = spawn(program, ['--server', `127.0.0.1:${enetPort}`, '--host', '--matches', '1', '--autopilot', '0.5',
    '--seed', '21'], { stdio: ['ignore', 'pipe', 'ignore'] });
  const boards = [];
  let gotCode;
  const code = new Promise((resolve) => { gotCode = resolve; });
  readline.createInterface({ input: child.stdout }).on('line', (text) => {
    let line;
    try { line = JSON.parse(text); } catch (e) { return; }
    if (line.event === 'code') gotCode(line.code);
    if (line.event === 'settled') boards.push(line.board);
  });
  const finished = new Promise((resolve, reject) => {
    child.on('exit', (status) => (status === 0 ? resolve(boards) : reject(new Error(`marbleton-bot left with ${status}`))));
  });
  finished.catch(() => {});  // reported when the case awaits it
  return { code, finished, stop: () => child.kill('SIGTERM') };
}

module.exports = { startServer, startBot };
