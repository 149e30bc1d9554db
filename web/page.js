// The page around the program: fits the canvas to the viewport (its drawing
// buffer is its CSS box in device pixels, which the program reads as its
// client area), says what is happening (loading, "click or tap to steer",
// the run's end), shows the on-screen keys, and puts every failure in one
// message panel: a bad query, no WebGL 2, a file that did not load, a page
// opened from a file, the program's abort, a lost WebGL context.
(function () {
  var kAspectWidth = 624;  // the client area of a 640 x 480 desktop window
  var kAspectHeight = 441;
  var kFiles = ['pelto.wasm', 'pelto.data'];

  function byId(id) { return document.getElementById(id); }
  var canvas = byId('canvas');
  var stage = byId('stage');
  var screen = byId('screen');
  var loading = byId('loading');
  var hint = byId('hint');
  var ended = byId('ended');
  var message = byId('message');
  var toggle = byId('show-controls');
  var pads = [byId('move-pad'), byId('action-pad')];

  // loading -> running -> ended, or failed from any of them.
  var state = 'loading';

  function showMessage(title, text, offerReload) {
    state = 'failed';
    loading.hidden = true;
    hint.hidden = true;
    ended.hidden = true;
    byId('message-title').textContent = title;
    byId('message-text').textContent = text;
    byId('message-reload').hidden = !offerReload;
    message.hidden = false;
    pads.forEach(function (pad) { pad.hidden = true; });
    document.title = 'pelto: error';
  }
  // A bad setting: one line on the console and the page, and no run.
  function refuse(line) {
    canvas.hidden = true;
    showMessage('This run cannot start', line, false);
    console.error(line);
  }

  document.querySelectorAll('button.again').forEach(function (button) {
    button.addEventListener('click', function () { window.location.reload(); });
  });

  // The canvas fills as much of the stage as keeps its shape, in whole
  // device pixels. Once the run is over the drawing buffer keeps its size
  // (a new size would clear the last frame) and only the CSS box follows.
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var width = Math.min(stage.clientWidth, stage.clientHeight * kAspectWidth / kAspectHeight);
    var pixelWidth = Math.max(1, Math.floor(width * ratio));
    var pixelHeight = Math.max(1, Math.round(pixelWidth * kAspectHeight / kAspectWidth));
    screen.style.width = pixelWidth / ratio + 'px';
    screen.style.height = pixelHeight / ratio + 'px';
    if (state === 'loading' || state === 'running') {
      if (canvas.width !== pixelWidth) canvas.width = pixelWidth;
      if (canvas.height !== pixelHeight) canvas.height = pixelHeight;
    }
  }
  window.addEventListener('resize', fit);
  if (window.ResizeObserver) new ResizeObserver(fit).observe(stage);
  // A new device pixel ratio (the window moved to another screen, a zoom)
  // need not change any CSS size: watch the ratio itself.
  function watchRatio() {
    window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)')
        .addEventListener('change', function () {
          fit();
          watchRatio();
        }, { once: true });
  }
  watchRatio();
  fit();

  function updateHint() {
    hint.hidden = !(state === 'running' && document.activeElement !== canvas);
  }
  canvas.addEventListener('focus', updateHint);
  canvas.addEventListener('blur', updateHint);
  canvas.addEventListener('pointerdown', function () { canvas.focus(); });

  // The on-screen keys: shown where the primary pointer is coarse, and on
  // demand elsewhere.
  function showControls(shown) {
    pads.forEach(function (pad) { pad.hidden = !shown; });
    toggle.checked = shown;
  }
  toggle.addEventListener('change', function () { showControls(toggle.checked); });
  showControls(window.matchMedia('(pointer: coarse)').matches);
  var releaseControls = peltoControls(document, function (virtualKey, down) {
    if (state === 'running' && window.Module && Module._pelto_web_key) {
      Module._pelto_web_key(virtualKey, down ? 1 : 0);
    }
  });

  if (window.location.protocol === 'file:') {
    showMessage('Serve this page over HTTP',
                'Opened from a file, the page may not load its program (pelto.wasm) and ' +
                'data (pelto.data). Serve its folder and open it from there, for example ' +
                'with scripts/serve-web.sh and http://127.0.0.1:8000/.', false);
    return;
  }

  var query = peltoQuery.parse(window.location.search);
  if (query.error) {
    refuse(query.error);
    return;
  }

  function hasWebGl2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }
  function noWebGl2() {
    showMessage('This browser gives the page no WebGL 2',
                'The viewer draws with WebGL 2, which this browser or its settings do not ' +
                'offer. Try a current Firefox, Chrome, Edge or Safari; check that WebGL and ' +
                'hardware acceleration are switched on in its settings, and that the ' +
                'graphics driver is not blocked.', true);
  }

  // Something stopped the program before or while it ran. While it loads,
  // the likely cause is a file the server did not give: ask for each again
  // and name the ones missing.
  function stopped(what) {
    if (state === 'failed' || state === 'ended') return;
    var during = state;
    state = 'failed';
    releaseControls();
    var shown = String(what || 'no reason given');
    if (during !== 'loading') {
      showMessage('The program stopped', shown, true);
      return;
    }
    Promise.all(kFiles.map(function (file) {
      return fetch(file, { method: 'HEAD', cache: 'no-store' }).then(function (response) {
        return response.ok ? null : file + ' (HTTP ' + response.status + ' ' +
                                    response.statusText + ')';
      }, function () { return file + ' (no answer from the server)'; });
    })).then(function (missing) {
      missing = missing.filter(Boolean);
      if (missing.length > 0) {
        showMessage('A file did not load',
                    'The page could not load ' + missing.join(' and ') + '. Check that the ' +
                    'server serves the whole folder of the page.', true);
      } else {
        showMessage('The program stopped while loading', shown, true);
      }
    });
  }
  window.addEventListener('error', function (event) {
    stopped(event.message || (event.error && String(event.error)));
  });

  canvas.addEventListener('webglcontextlost', function (event) {
    event.preventDefault();  // so that the browser may give it back
    if (state === 'ended') return;
    showMessage('The graphics context was lost',
                'The browser took away the page\'s WebGL context (the graphics device was ' +
                'reset, or other pages needed it). The picture stops here; once the ' +
                'browser gives the context back, you can start again.', true);
    releaseControls();
  });
  canvas.addEventListener('webglcontextrestored', function () {
    if (message.hidden) return;
    byId('message-text').textContent =
        'The browser has given the WebGL context back. Start again to draw a new map.';
  });

  var lastError = '';
  window.Module = {
    canvas: canvas,
    peltoSettings: query.settings,
    print: function (text) { console.log(text); },
    printErr: function (text) {
      var line = peltoQuery.inQueryNames(text, query.settings);
      if (/^pelto: (frames=\d|startup )/.test(line)) {
        console.log(line);  // the stats line
        return;
      }
      lastError = line;
      // A bad setting's line goes to the console once, from refuse().
      if (!/^pelto: .* is not usable: /.test(line)) console.error(line);
    },
    onRuntimeInitialized: function () { document.title = 'pelto: running'; },
    // Called by the program when its first frame is on the canvas.
    peltoFirstFrame: function () {
      if (state !== 'loading') return;
      state = 'running';
      loading.hidden = true;
      updateHint();
    },
    onAbort: function (what) { stopped(what); },
    onExit: function (code) {
      window.peltoExitCode = code;
      releaseControls();
      if (state === 'failed') return;
      if (code === 2) {
        refuse(lastError);  // a bad setting: nothing ran
      } else if (code !== 0 && !hasWebGl2()) {
        noWebGl2();
      } else if (code !== 0) {
        showMessage('The program ended with exit code ' + code, lastError, true);
      } else {
        state = 'ended';
        loading.hidden = true;
        hint.hidden = true;
        ended.hidden = false;
        document.title = 'pelto: exit 0';
      }
    },
  };
  canvas.focus();
  var program = document.createElement('script');
  program.src = 'pelto.js';
  program.onerror = function () {
    showMessage('A file did not load', 'The page could not load pelto.js. Check that the ' +
                'server serves the whole folder of the page.', true);
  };
  document.body.appendChild(program);
})();
