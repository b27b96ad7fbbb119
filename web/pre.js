// Runs before the game starts: the data folder on the browser's persistent storage (IndexedDB), the
// command line the page asks for, and the write-out the game calls after each committed change.
Module['arguments'] = Module['arguments'] || [];
Module['arguments'].push('--data-dir', '/data');
if (Module['gameServicesUrl']) Module['arguments'].push('--game-services-url', Module['gameServicesUrl']);

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  // The game waits for what was saved last time before it opens its store.
  addRunDependency('spirebound-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('spirebound: stored data could not be read: ' + err);
    Module['dataReady'] = true;
    removeRunDependency('spirebound-data');
  });
});

// One write-out at a time; changes made while one runs are written by one more run right after it.
(function () {
  var running = false;
  var again = false;
  Module['persistCount'] = 0;
  function run() {
    running = true;
    again = false;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.error('spirebound: saving to browser storage failed: ' + err);
      else Module['persistCount']++;
      if (again) run();
    });
  }
  Module['spireboundPersist'] = function () {
    if (running) again = true;
    else run();
  };
  // Appended lines (analytics, attribution) are not store commits: write them out now and then, and when
  // the page goes away.
  setInterval(function () { if (Module['calledRun']) Module['spireboundPersist'](); }, 2000);
  addEventListener('pagehide', function () { if (Module['calledRun']) Module['spireboundPersist'](); });
  addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && Module['calledRun']) Module['spireboundPersist']();
  });
})();

// Reads a file of the data folder as text, for the page and its tests (analytics lines, for one).
Module['readDataFile'] = function (name) {
  try { return FS.readFile('/data/' + name, { encoding: 'utf8' }); } catch (e) { return null; }
};

// Sound. Browsers keep a page's audio suspended until the player touches it, and on a phone a tap's
// touchstart does not count as that touch (its touchend and pointerup do): so the page resumes the sound on
// every such gesture until it runs, and again after the phone suspended it (a call, the page hidden). The
// context is made here at the rate the game mixes at, as on the desktop; the browser converts it for the
// speaker. SDL's audio back end picks this context up when the game opens its device.
(function () {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return;
  var context;
  try {
    context = new Context({ sampleRate: 44100 });
  } catch (e) {
    try { context = new Context(); } catch (e2) { return; }
  }
  Module['SDL2'] = Module['SDL2'] || {};
  Module['SDL2'].audioContext = context;
  // SDL closes the context with the last device and makes its own if one opens again: always the current one.
  function current() { return (Module['SDL2'] && Module['SDL2'].audioContext) || context; }
  function resume() {
    var c = current();
    if (c.state !== 'running' && c.state !== 'closed') c.resume().catch(function () {});
  }
  ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown', 'click'].forEach(function (type) {
    addEventListener(type, resume, { capture: true, passive: true });
  });
  addEventListener('visibilitychange', function () { if (document.visibilityState === 'visible') resume(); });
  // For the page and its tests: whether sound is playing, and whether the game's mixer has been asked for any.
  Module['audioState'] = function () {
    var audio = Module['SDL2'] && Module['SDL2'].audio;
    var c = current();
    return { state: c.state, sampleRate: c.sampleRate, deviceOpen: !!(audio && audio.scriptProcessorNode),
             mixing: !!(audio && audio.currentOutputBuffer) };
  };
})();

// The lines the local stand-ins of the analytics and attribution services wrote, this run and before, as
// objects, for the page and its tests.
function spireboundJsonLines(name) {
  var text = Module['readDataFile'](name) || '';
  return text.split('\n').filter(function (l) { return l; }).map(function (l) {
    try { return JSON.parse(l); } catch (e) { return { unreadable: l }; }
  });
}
Module['analyticsLines'] = function () { return spireboundJsonLines('analytics.jsonl'); };
Module['attributionLines'] = function () { return spireboundJsonLines('attribution.jsonl'); };
