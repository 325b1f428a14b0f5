// The page around the run time (wtwweb.js): the canvas the web host draws
// on, the keys, the mouse and touch it is given, the program's files in the
// browser's storage, and how the run ended. wtwprograms holds the embedded
// program files by name (base64), the first the one that runs; wtwwasm the
// run time's WebAssembly, gzipped, in base64.
(function () {
  "use strict";
  var canvas = document.getElementById("screen");
  var context = canvas.getContext("2d");
  var textview = document.getElementById("screen-text");
  var controlview = document.getElementById("screen-controls");
  var status = document.getElementById("status");
  var typing = document.getElementById("typing");
  var inputs = []; // records for the host (host_web.cpp, web.h)
  var image = null;
  var module = null;
  var folder = "";
  var display = {cols: 80, rows: 25}; // the host's picture in cells

  // The record kinds of web.h and the host contract's events.
  var feedbyte = 100, keyrecord = 101, mousemove = 4, mousedown = 5, mouseup = 6;

  // ---- the picture: the host's pixels, scaled to fit and kept crisp
  function fit() {
    if (!image) return;
    var ratio = window.devicePixelRatio || 1;
    var room = Math.min(window.innerWidth - 16, (window.innerHeight - 120) * image.width / image.height);
    var scale = Math.max(room, 160) / image.width;
    // A whole number of device pixels per pixel, where the page has room.
    if (scale * ratio >= 1) scale = Math.floor(scale * ratio) / ratio;
    canvas.style.width = image.width * scale + "px";
    canvas.style.height = image.height * scale + "px";
  }
  window.addEventListener("resize", fit);

  var page = {
    present: function (pixels, width, height, cols, rows) {
      display = {cols: cols, rows: rows};
      // When the page first showed the program, for the benchmarks.
      if (!document.body.dataset.firstframe) document.body.dataset.firstframe = String(Math.round(performance.now()));
      if (!image || image.width !== width || image.height !== height) {
        canvas.width = width;
        canvas.height = height;
        image = context.createImageData(width, height);
        fit();
      }
      image.data.set(pixels);
      context.putImageData(image, 0, 0);
    },
    takeinput: function () {
      return inputs.shift();
    },
    screentext: function (text, controls) {
      textview.textContent = text;
      controlview.textContent = controls;
    },
    caption: function (caption) {
      if (caption) document.title = caption;
    },
    beep: function () {
      try {
        var audio = new AudioContext();
        var tone = audio.createOscillator();
        tone.frequency.value = 800;
        tone.connect(audio.destination);
        tone.start();
        tone.stop(audio.currentTime + 0.1);
      } catch (e) {}
    },
    soon: (function () {
      // A message to itself comes back sooner than a timer.
      var channel = new MessageChannel(), waiting = [];
      channel.port1.onmessage = function () {
        var w = waiting;
        waiting = [];
        w.forEach(function (f) { f(); });
      };
      return function (f) {
        waiting.push(f);
        channel.port2.postMessage(0);
      };
    })(),
    ended: function (code) {
      // The page says it has ended once the program's files are stored.
      running = false;
      document.body.dataset.runms = String(Math.round(performance.now() - started));
      document.body.dataset.longestframe = String(Math.round(longest));
      save(function () {
        document.body.dataset.exitcode = String(code);
        document.body.dataset.ended = "true";
      });
      listfiles();
      status.textContent = "Program ended" + (code ? " (exit code " + code + ")" : "") + ". ";
      var again = document.createElement("button");
      again.textContent = "Run again";
      again.onclick = function () { location.reload(); };
      status.appendChild(again);
    },
  };

  // ---- keys: the window's key symbols, so the host translates them as the window does
  var symbols = {
    ArrowLeft: 0xff51, ArrowUp: 0xff52, ArrowRight: 0xff53, ArrowDown: 0xff54, Home: 0xff50, End: 0xff57,
    PageUp: 0xff55, PageDown: 0xff56, Insert: 0xff63, Delete: 0xffff,
    Enter: [0xff0d, 13], Escape: [0xff1b, 27], Backspace: [0xff08, 8], Tab: [0xff09, 9],
  };
  for (var f = 1; f <= 12; f++) symbols["F" + f] = 0xffbe + f - 1;

  function pushkey(key, shift, ctrl, alt) {
    var s = symbols[key], sym = 0, ch = 0;
    if (s !== undefined) {
      sym = Array.isArray(s) ? s[0] : s;
      ch = Array.isArray(s) ? s[1] : 0;
    } else if (key.length === 1 || (key.length === 2 && key.codePointAt(0) > 0xffff)) {
      ch = key.codePointAt(0);
      sym = key.toLowerCase().codePointAt(0);
      if (ctrl && /^[a-z]$/i.test(key)) ch = ch & 31;
    } else {
      return false;
    }
    inputs.push([keyrecord, sym, (shift ? 1 : 0) | (ctrl ? 2 : 0) | (alt ? 4 : 0), ch, 0, 0]);
    return true;
  }
  function onkey(e) {
    if (e.metaKey || e.target === document.getElementById("upload")) return;
    if (pushkey(e.key, e.shiftKey, e.ctrlKey, e.altKey)) e.preventDefault();
  }
  document.addEventListener("keydown", onkey);
  // The phone's keyboard types into the hidden field; what it types goes on.
  typing.addEventListener("input", function () {
    for (var c of typing.value) pushkey(c, false, false, false);
    typing.value = "";
  });

  // ---- the mouse, and touch as the mouse: display cells, counted from 1
  function cellof(e) {
    var r = canvas.getBoundingClientRect();
    var cols = display.cols, rows = display.rows;
    var col = Math.floor((e.clientX - r.left) / r.width * cols) + 1;
    var row = Math.floor((e.clientY - r.top) / r.height * rows) + 1;
    return [Math.min(Math.max(row, 1), rows), Math.min(Math.max(col, 1), cols)];
  }
  var buttons = [1, 4, 2]; // the page's buttons 0, 1, 2 as the host's left, middle, right
  canvas.addEventListener("mousedown", function (e) {
    var c = cellof(e);
    inputs.push([mousedown, buttons[e.button] || 1, 0, c[0], c[1], 0]);
    canvas.focus();
    e.preventDefault();
  });
  canvas.addEventListener("mouseup", function (e) {
    var c = cellof(e);
    inputs.push([mouseup, buttons[e.button] || 1, 0, c[0], c[1], 0]);
  });
  canvas.addEventListener("mousemove", function (e) {
    var c = cellof(e);
    inputs.push([mousemove, 0, 0, c[0], c[1], 0]);
  });
  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  var touched = null;
  canvas.addEventListener("touchstart", function (e) {
    document.body.classList.add("touch");
    touched = cellof(e.changedTouches[0]);
    inputs.push([mousedown, 1, 0, touched[0], touched[1], 0]);
    typing.focus();
    e.preventDefault();
  }, {passive: false});
  canvas.addEventListener("touchmove", function (e) {
    touched = cellof(e.changedTouches[0]);
    inputs.push([mousemove, 0, 0, touched[0], touched[1], 0]);
    e.preventDefault();
  }, {passive: false});
  canvas.addEventListener("touchend", function (e) {
    var c = touched || cellof(e.changedTouches[0]);
    inputs.push([mouseup, 1, 0, c[0], c[1], 0]);
    touched = null;
    e.preventDefault();
  }, {passive: false});
  if (window.matchMedia && window.matchMedia("(pointer: coarse)").matches) document.body.classList.add("touch");

  // The key row of touch devices: the keys a phone's keyboard lacks.
  var row = document.getElementById("keyrow");
  [["Esc", "Escape"], ["Enter", "Enter"], ["\u2190", "ArrowLeft"], ["\u2191", "ArrowUp"], ["\u2193", "ArrowDown"],
   ["\u2192", "ArrowRight"], ["F1"], ["F2"], ["F3"], ["F4"], ["F5"], ["F6"], ["F7"], ["F8"], ["F9"], ["F10"],
   ["\u2328", null]].forEach(function (k) {
    var b = document.createElement("button");
    b.textContent = k[0];
    b.addEventListener("click", function (e) {
      if (k[1] === null) typing.focus(); else pushkey(k[1] || k[0], false, false, false);
      e.preventDefault();
    });
    row.appendChild(b);
  });

  // ---- files: the program's folder in the browser's storage, one per page
  // One store at a time; a store asked for meanwhile follows it, and then
  // the callers waiting are told.
  var saving = false, again = false, waiting = [];
  function save(done) {
    if (done) waiting.push(done);
    if (!module) return;
    if (saving) { again = true; return; }
    saving = true;
    module.FS.syncfs(false, function () {
      saving = false;
      if (again) {
        again = false;
        save();
        return;
      }
      var w = waiting;
      waiting = [];
      w.forEach(function (f) { f(); });
    });
  }
  function listfiles() {
    var list = document.getElementById("filelist");
    list.textContent = "";
    if (!module) return;
    module.FS.readdir(folder).forEach(function (name) {
      if (name === "." || name === ".." || module.FS.isDir(module.FS.stat(folder + "/" + name).mode)) return;
      var a = document.createElement("a");
      a.textContent = name;
      a.href = "#";
      a.onclick = function (e) {
        e.preventDefault();
        var data = module.FS.readFile(folder + "/" + name);
        var link = document.createElement("a");
        link.href = URL.createObjectURL(new Blob([data]));
        link.download = name;
        document.body.appendChild(link);
        link.click();
        link.remove();
      };
      list.appendChild(a);
    });
  }
  document.getElementById("files").addEventListener("toggle", listfiles);
  document.getElementById("upload").addEventListener("change", function (e) {
    Array.prototype.forEach.call(e.target.files, function (file) {
      file.arrayBuffer().then(function (buffer) {
        module.FS.writeFile(folder + "/" + file.name, new Uint8Array(buffer));
        save();
        listfiles();
      });
    });
  });

  // Keys in the address (?keys=...), given as the headless host takes
  // stdin; with &close the program ends when it waits for more, as at the
  // end of the headless host's input.
  // Each %XX of the address is that byte, so any input can be given.
  var query = new URLSearchParams(location.search), raw = /[?&]keys=([^&]*)/.exec(location.search);
  if (raw) {
    var text = raw[1].replace(/\+/g, " "), encoder = new TextEncoder();
    for (var i = 0; i < text.length; i++) {
      if (text[i] === "%" && /^[0-9a-fA-F]{2}$/.test(text.substr(i + 1, 2))) {
        inputs.push([feedbyte, parseInt(text.substr(i + 1, 2), 16), 0, 0, 0, 0]);
        i += 2;
      } else {
        encoder.encode(text[i]).forEach(function (b) { inputs.push([feedbyte, b, 0, 0, 0, 0]); });
      }
    }
    inputs.push([feedbyte, -1, query.has("close") ? 1 : 0, 0, 0, 0]);
  }

  // The longest time between two frames of the page while the program
  // runs, and how long the run took, for the benchmarks.
  var started = 0, running = false, longest = 0;
  function watchframes() {
    var last = performance.now();
    requestAnimationFrame(function frame(now) {
      longest = Math.max(longest, now - last);
      last = now;
      if (running) requestAnimationFrame(frame);
    });
  }

  // "Make Current Font Default" writes the cell into the program's file,
  // which the page's storage keeps; the embedded program is written again
  // at every start, taking that cell where the stored file is the same
  // program otherwise (its 19,995-byte launcher, then the cell's four bytes,
  // then the rest of the image).
  function keepcell(m, name, bytes) {
    var at = 19995, stored;
    try { stored = m.FS.readFile(folder + "/" + name); } catch (e) { return bytes; }
    if (stored.length !== bytes.length || bytes.length < at + 4) return bytes;
    for (var i = 0; i < bytes.length; i++)
      if (stored[i] !== bytes[i] && (i < at || i >= at + 4)) return bytes;
    bytes.set(stored.subarray(at, at + 4), at);
    return bytes;
  }

  function decode(text) {
    var s = atob(text), bytes = new Uint8Array(s.length);
    for (var i = 0; i < s.length; i++) bytes[i] = s.charCodeAt(i);
    return bytes;
  }

  // LPRINT fills a file of the program's folder. The environment is read
  // once, before the run begins.
  var settings = {
    page: page,
    print: function () {},
    printErr: function (t) { console.log(t); },
    preRun: [function (m) { m.ENV.WTW_PRINTER = "LPRINT.TXT"; }],
  };
  // The WebAssembly inflated by the browser, given to the run time so that
  // it fetches nothing.
  if (typeof DecompressionStream === "undefined") {
    status.textContent = "This browser cannot run the program: it is too old to unpack the run time.";
    return;
  }
  var inflated = new Blob([decode(wtwwasm)]).stream().pipeThrough(new DecompressionStream("gzip"));
  new Response(inflated).arrayBuffer().then(function (wasm) {
    settings.wasmBinary = wasm;
    return wtwstart(settings);
  }).then(function (m) {
    module = m;
    folder = "/pages" + location.pathname.replace(/[^A-Za-z0-9._-]/g, "_");
    m.FS.mkdirTree(folder);
    m.FS.mount(m.IDBFS, {}, folder);
    m.FS.syncfs(true, function () {
      var names = Object.keys(wtwprograms);
      names.forEach(function (name) { m.FS.writeFile(folder + "/" + name, keepcell(m, name, decode(wtwprograms[name]))); });
      m.FS.chdir(folder);
      setInterval(function () { save(); }, 2000);
      window.addEventListener("pagehide", function () { save(); });
      canvas.focus();
      started = performance.now();
      running = true;
      watchframes();
      m.callMain([names[0]]);
    });
  });
})();
