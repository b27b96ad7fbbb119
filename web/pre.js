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
