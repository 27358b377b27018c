// The page around the game: the canvas, the settings folder in IndexedDB, the first touch that
// lets sound play, and the text box that brings up a phone's keyboard for the game's fields.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.canvas = document.getElementById('canvas');
Module.setStatus = function (text) {
  var status = document.getElementById('status');
  if (status) status.textContent = text;
};
Module.printErr = function (text) { console.warn(text); };

// Settings: /settings is IndexedDB; main runs once the stored file is back in place.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/settings');
  FS.mount(IDBFS, {}, '/settings');
  addRunDependency('settings');
  FS.syncfs(true, function (err) {
    if (err) console.warn('marbleton: stored settings could not be read: ' + err);
    removeRunDependency('settings');
  });
});
// The store writes through on every change; a sync already running is followed by one more.
(function () {
  var syncing = false, again = false;
  Module.settingsSynced = 0;
  Module.syncSettings = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('marbleton: settings could not be stored: ' + err);
      else Module.settingsSynced++;
      if (again) { again = false; Module.syncSettings(); }
    });
  };
})();

Module.onRuntimeInitialized = function () {
  Module.setStatus('');
  Module.ready = true;
};

// Sound: browsers keep every audio context suspended until a touch, click or key.
(function () {
  var contexts = [];
  ['AudioContext', 'webkitAudioContext'].forEach(function (name) {
    var Original = window[name];
    if (!Original) return;
    var Wrapped = function (options) {
      var context = new Original(options);
      contexts.push(context);
      return context;
    };
    Wrapped.prototype = Original.prototype;
    window[name] = Wrapped;
  });
  var resume = function () {
    contexts.forEach(function (c) { if (c.state === 'suspended') c.resume(); });
  };
  ['touchend', 'mousedown', 'keydown', 'pointerup'].forEach(function (type) {
    window.addEventListener(type, resume, { capture: true, passive: true });
  });
  Module.audioContexts = contexts;
})();

// The phone's keyboard: a browser opens it only for a focused text box, and only from a touch,
// so after each touch the box is focused while the game has a text field focused. What is typed
// there goes to the game as text and keys; its own key events stay away from the game, which
// would otherwise see them twice.
(function () {
  var box = document.getElementById('keyboard');
  var focused = function () {
    return Module.ready === true && Module._marbleton_web_text_focused() === 1;
  };
  var follow = function () {
    if (focused()) {
      if (document.activeElement !== box) box.focus({ preventScroll: true });
    } else if (document.activeElement === box) {
      box.blur();
    }
  };
  Module.canvas.addEventListener('touchend', function () {
    // The game sees the tap in its next frame; the box follows right after it.
    requestAnimationFrame(function () { requestAnimationFrame(follow); });
  }, { passive: true });
  setInterval(function () { if (!focused() && document.activeElement === box) box.blur(); }, 250);
  ['keydown', 'keyup', 'keypress'].forEach(function (type) {
    box.addEventListener(type, function (e) {
      e.stopPropagation();
      if (type === 'keydown' && e.key === 'Enter') { Module._marbleton_web_key(13); box.blur(); e.preventDefault(); }
      if (type === 'keydown' && e.key === 'Backspace' && box.value === '') { Module._marbleton_web_key(8); e.preventDefault(); }
    });
  });
  box.addEventListener('input', function (e) {
    if (e.inputType && e.inputType.indexOf('delete') === 0) {
      Module._marbleton_web_key(8);
    } else if (box.value) {
      Module.ccall('marbleton_web_type', null, ['string'], [box.value]);
    }
    box.value = '';
  });
})();

// For the page's tests and anyone curious: the game's own account of itself.
Module.report = function () {
  if (!Module.ready) return {};
  return JSON.parse(Module.UTF8ToString(Module._marbleton_web_report()));
};
