// The page around the program: fits the canvas to the viewport (its drawing
// buffer is its CSS box in device pixels, which the program reads as its
// client area), says what is happening (loading with its bytes, "click or
// tap to steer", the run's end) on the page, in the title and to screen
// readers, shows the on-screen keys, puts the run's map in the address, and
// puts every failure in one message panel: a bad query, no WebGL 2, a file
// that did not load or compile, a page opened from a file, the program's
// abort, a lost WebGL context. A data file the program could not use is a
// notice: the run goes on without it.
(function () {
  var kAspectWidth = 624;  // the client area of a 640 x 480 desktop window
  var kAspectHeight = 441;
  var kWasm = 'pelto.wasm';
  var kData = 'pelto.data';
  var kFiles = [kWasm, kData];
  // The sizes as served, written in by the site's build (web/make_site.py).
  var kProgramBytes = (+'@size:pelto.wasm@') + (+'@size:pelto.data@');
  var kTitle = document.title;  // the page's own name, with the state after it
  var kStateWords = { loading: 'loading', running: 'running', ended: 'ended', failed: 'error' };
  var kSaid = { loading: 'Loading the viewer.', running: 'The viewer is running.',
                ended: 'The run has ended.' };

  // Without its helpers the page cannot run: the page's own notice says so.
  if (typeof peltoQuery === 'undefined' || typeof peltoControls === 'undefined') return;
  document.documentElement.classList.add('started');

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
  var copyLink = byId('copy-link');
  var fullScreen = byId('full-screen');

  // loading -> running -> ended, or failed from any of them.
  var state;
  function setState(next) {
    state = next;
    document.title = kTitle + ': ' + kStateWords[next];
    if (kSaid[next]) byId('announce').textContent = kSaid[next];
    if (next === 'ended' || next === 'failed') {
      pads.forEach(function (pad) { pad.hidden = true; });
      toggle.disabled = true;
    }
  }
  setState('loading');

  function showMessage(title, text, offerReload) {
    setState('failed');
    loading.hidden = true;
    hint.hidden = true;
    ended.hidden = true;
    byId('message-title').textContent = title;
    byId('message-text').textContent = text;
    byId('message-reload').hidden = !offerReload;
    message.hidden = false;
    fullScreen.hidden = true;
    copyLink.hidden = true;
  }
  // A bad setting: one line on the console and the page, no run, and a way
  // to the page without settings.
  function refuse(line) {
    canvas.hidden = true;
    showMessage('This run cannot start', line, false);
    var plain = byId('message-plain');
    plain.href = window.location.pathname;
    plain.hidden = false;
    console.error(line);
  }

  document.querySelectorAll('button.again').forEach(function (button) {
    button.addEventListener('click', function () { window.location.reload(); });
  });

  // The canvas fills as much of the stage as keeps its shape, in whole
  // device pixels, and the stage's row shrinks to it, so that no empty band
  // lies between the canvas and what follows (the page centres the rows).
  // Once the run is over the drawing buffer keeps its size (a new size would
  // clear the last frame) and only the CSS box follows.
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    document.body.style.removeProperty('--stage-height');
    var width = Math.min(stage.clientWidth, stage.clientHeight * kAspectWidth / kAspectHeight);
    var pixelWidth = Math.max(1, Math.floor(width * ratio));
    var pixelHeight = Math.max(1, Math.round(pixelWidth * kAspectHeight / kAspectWidth));
    screen.style.width = pixelWidth / ratio + 'px';
    screen.style.height = pixelHeight / ratio + 'px';
    document.body.style.setProperty('--stage-height', pixelHeight / ratio + 'px');
    // Centred in the stage on whole device pixels: a canvas that starts
    // between two is resampled by the compositor and shows blurred.
    var box = stage.getBoundingClientRect();
    var snap = function (start, room, size) {
      return Math.round((start + (room - size) / 2) * ratio) / ratio - start;
    };
    screen.style.transform = 'none';
    screen.style.left = snap(box.left, box.width, pixelWidth / ratio) + 'px';
    screen.style.top = snap(box.top, box.height, pixelHeight / ratio) + 'px';
    if (state === 'loading' || state === 'running') {
      if (canvas.width !== pixelWidth) canvas.width = pixelWidth;
      if (canvas.height !== pixelHeight) canvas.height = pixelHeight;
    }
  }
  window.addEventListener('resize', fit);
  // The stage's own size follows the canvas; what changes the room it has is
  // the viewport (above) and the rows around it.
  if (window.ResizeObserver) {
    var around = new ResizeObserver(fit);
    ['header', 'footer'].forEach(function (tag) { around.observe(document.querySelector(tag)); });
  }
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
    document.body.classList.toggle('with-pads', shown);
    fit();
  }
  toggle.addEventListener('change', function () { showControls(toggle.checked); });
  showControls(window.matchMedia('(pointer: coarse)').matches);

  // The program's presents, counted where each one copies the back buffer
  // to the canvas: for the frame counter, and so that a pad's click holds
  // its key across a whole frame.
  var presents = 0;
  var afterPresents = [];
  function countPresents() {
    var gl = canvas.getContext('webgl2');
    if (!gl) return;
    presents = 1;  // the first frame, presented before the program said so
    var blit = gl.blitFramebuffer;
    gl.blitFramebuffer = function () {
      presents += 1;
      var due = afterPresents.filter(function (wait) { return wait.at <= presents; });
      afterPresents = afterPresents.filter(function (wait) { return wait.at > presents; });
      var result = blit.apply(gl, arguments);
      due.forEach(function (wait) { wait.then(); });
      return result;
    };
  }
  function waitPresents(count, then) {
    if (state !== 'running') then();
    else afterPresents.push({ at: presents + count, then: then });
  }
  function flushPresentWaits() {
    var waits = afterPresents;
    afterPresents = [];
    waits.forEach(function (wait) { wait.then(); });
  }

  var releaseControls = peltoControls(document, function (virtualKey, down) {
    if (state === 'running' && window.Module && Module._pelto_web_key) {
      Module._pelto_web_key(virtualKey, down ? 1 : 0);
    }
  }, waitPresents);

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
  if (query.ignored.length > 0) {
    console.warn('pelto: ignored ' + query.ignored.map(function (name) {
      return '"' + peltoQuery.echo(name) + '"';
    }).join(', ') + ': not settings of this page (time, frames, keys, stats)');
  }
  // The map is the clock's seconds at the start: without time= the page
  // takes them itself, so that the address can carry them once the run goes.
  var mapInQuery = query.settings.PELTO_TIME !== undefined;
  if (!mapInQuery) query.settings.PELTO_TIME = String(Math.floor(Date.now() / 1000));
  function putMapInAddress() {
    if (mapInQuery || !window.history.replaceState) return;
    var params = new URLSearchParams(window.location.search);
    params.set('time', query.settings.PELTO_TIME);
    window.history.replaceState(window.history.state, '',
                                window.location.pathname + '?' + params + window.location.hash);
  }
  // Said over the canvas, not in the footer: a footer that grew would
  // resize the canvas while the program draws.
  copyLink.addEventListener('click', function () {
    var said = byId('link-said');
    var link = window.location.href;
    var copied = navigator.clipboard && navigator.clipboard.writeText(link);
    Promise.resolve(copied ? copied : Promise.reject()).then(function () {
      said.textContent = 'Link copied';
      setTimeout(function () { said.hidden = true; }, 2000);
    }, function () {
      said.textContent = 'Copy this link: ' + link;
    });
    said.hidden = false;
  });

  // Full screen: the whole page, so that a failure still shows, with the
  // heading and the legend left out so that the picture takes the screen.
  if (document.fullscreenEnabled && document.documentElement.requestFullscreen) {
    fullScreen.hidden = false;
    fullScreen.addEventListener('click', function () {
      document.documentElement.requestFullscreen().then(function () { canvas.focus(); },
                                                        function () {});
    });
    byId('leave-full-screen').addEventListener('click', function () {
      document.exitFullscreen().catch(function () {});
    });
    document.addEventListener('fullscreenchange', function () {
      byId('leave-full-screen').hidden = !document.fullscreenElement;
      fit();
    });
  }

  // With ?stats=1 (or 2) a frame counter over the canvas, as well as the
  // stats line on the console at the end.
  var showFrames = query.settings.PELTO_STATS === '1' || query.settings.PELTO_STATS === '2';
  function startFrameCounter() {
    var counter = byId('frame-counter');
    counter.hidden = false;
    var last = { presents: presents, at: performance.now() };
    function update() {
      var now = performance.now();
      var fps = (presents - last.presents) * 1000 / Math.max(1, now - last.at);
      counter.textContent = 'frame ' + presents + ' · ' + fps.toFixed(0) + ' fps';
      last = { presents: presents, at: now };
      if (state === 'running') setTimeout(update, 500);
      else counter.textContent = 'frame ' + presents;
    }
    update();
  }

  // Loading: the bytes of the program's files as they arrive (the wasm
  // counted as it streams into the compiler, the data as the loader reports
  // it).
  var arrived = { wasm: 0, data: 0 };
  function showArrived() {
    var bytes = arrived.wasm + arrived.data;
    var kb = function (n) { return Math.round(n / 1000) + ' KB'; };
    var known = kProgramBytes > 0;
    byId('loading-progress').value = known ? Math.min(1, bytes / kProgramBytes) : 0;
    byId('loading-bytes').textContent = known ? kb(bytes) + ' of ' + kb(kProgramBytes) : kb(bytes);
  }
  showArrived();
  // The body read as it arrives (whenever the compiler takes it), counted.
  function countedBody(response) {
    var reader = response.body.getReader();
    return new ReadableStream({
      start: function (controller) {
        function pump() {
          return reader.read().then(function (chunk) {
            if (chunk.done) {
              controller.close();
              return;
            }
            arrived.wasm += chunk.value.byteLength;
            showArrived();
            controller.enqueue(chunk.value);
            return pump();
          });
        }
        pump().catch(function (error) { controller.error(error); });
      },
    });
  }
  // Asked for now (the preload link's request, still arriving), compiled
  // once the loader is ready.
  var wasmResponse = fetch(kWasm, { credentials: 'same-origin' }).then(function (response) {
    if (!response.ok) throw new Error(kWasm + ': HTTP ' + response.status);
    return new Response(countedBody(response), { headers: { 'Content-Type': 'application/wasm' } });
  });
  wasmResponse.catch(function () {});  // said by instantiateWasm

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
    if (what instanceof WebAssembly.CompileError) {
      // A policy that refuses WebAssembly (a server's stricter header) says
      // so, naming the policy; anything else is the file.
      var line = /Content.Security.Policy/i.test(what.message)
          ? kWasm + ' was not compiled: a Content-Security-Policy of the page or its server ' +
            'does not allow WebAssembly (\'wasm-unsafe-eval\').'
          : kWasm + ' is not a program this browser can compile: the file is damaged or ' +
            'cut short. Reload the page; if this stays, rebuild the site.';
      showMessage('The program did not compile', line, true);
      console.error('pelto: ' + line);
      return;
    }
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

  // A lost context ends the run (the page sends the program its Esc): the
  // program's GL objects do not come back with the context, and every call
  // on them would fail on the console.
  canvas.addEventListener('webglcontextlost', function (event) {
    event.preventDefault();  // so that the browser may give it back
    if (state === 'ended') return;
    var running = state === 'running';
    releaseControls();
    showMessage('The graphics context was lost',
                'The browser took away the page\'s WebGL context (the graphics device was ' +
                'reset, or other pages needed it). The picture stops here; once the ' +
                'browser gives the context back, reload the page to start again.', true);
    if (running && Module._pelto_web_key) {
      Module._pelto_web_key(0x1b, 1);
      Module._pelto_web_key(0x1b, 0);
    }
  });
  canvas.addEventListener('webglcontextrestored', function () {
    if (message.hidden) return;
    byId('message-text').textContent =
        'The browser has given the WebGL context back. Reload the page to draw a new map.';
  });

  // The program could not use a file of its data (it draws without it).
  var unusable = [];
  function unusableFile(path, reason) {
    unusable.push(path.replace(/^\.\//, '') + ' (' + reason + ')');
    var notice = byId('notice');
    notice.textContent = kData + ' did not give the viewer a usable ' + unusable.join(' and ') +
                         ': the world is drawn without ' + (unusable.length > 1 ? 'them.' : 'it.');
    notice.hidden = false;
  }

  var lastError = '';
  window.Module = {
    canvas: canvas,
    peltoSettings: query.settings,
    print: function (text) { console.log(text); },
    setStatus: function (text) {
      var data = /^Downloading data\.\.\. \((\d+)\/(\d+)\)/.exec(text);
      if (data) {
        arrived.data = +data[1];
        showArrived();
      }
    },
    // The wasm fetched here rather than by the loader, to count its bytes;
    // still compiled as it streams.
    instantiateWasm: function (imports, receive) {
      wasmResponse.then(function (response) {
        return WebAssembly.instantiateStreaming(response, imports);
      }).then(function (result) {
        receive(result.instance, result.module);
      }, stopped);
      return {};
    },
    printErr: function (text) {
      var line = peltoQuery.inQueryNames(text, query.settings);
      if (/^pelto: (frames=\d|startup )/.test(line)) {
        console.log(line);  // the stats line
        return;
      }
      var drawnWithout = /^pelto: (.+?): (.+); drawing without it$/.exec(line);
      if (drawnWithout) unusableFile(drawnWithout[1], drawnWithout[2]);
      lastError = line;
      // A bad setting's line goes to the console once, from refuse().
      if (!/^pelto: .* is not usable: /.test(line)) console.error(line);
    },
    // Called by the program when its first frame is on the canvas.
    peltoFirstFrame: function () {
      if (state !== 'loading') return;
      setState('running');
      loading.hidden = true;
      updateHint();
      putMapInAddress();
      copyLink.disabled = false;
      countPresents();
      if (showFrames) startFrameCounter();
    },
    onAbort: function (what) { stopped(what); },
    onExit: function (code) {
      window.peltoExitCode = code;
      releaseControls();
      flushPresentWaits();
      if (state === 'failed') return;
      if (code === 2) {
        refuse(lastError);  // a bad setting: nothing ran
      } else if (code !== 0 && !hasWebGl2()) {
        noWebGl2();
      } else if (code !== 0) {
        showMessage('The program ended with exit code ' + code, lastError, true);
      } else {
        setState('ended');
        loading.hidden = true;
        hint.hidden = true;
        ended.hidden = false;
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
