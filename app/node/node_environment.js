// The node build reads the real environment (HOME, XDG_DATA_HOME, LAPIDARY_ASSETS) as the
// desktop program does; emscripten's own is a made-up browser one.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var name in process.env) {
    ENV[name] = process.env[name];
  }
});
