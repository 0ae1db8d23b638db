// Runs before the game under node: the process's environment is the game's (emscripten starts
// with an empty one), so the data-folder variable and the SDL drivers' settings reach it.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.assign(ENV, process.env);
});
