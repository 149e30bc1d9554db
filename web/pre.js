// Runs inside the program's module before main(): the settings the page
// took from its query become the platform's environment (ENV is what
// getenv reads).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var settings = Module['peltoSettings'] || {};
  for (var name in settings) ENV[name] = settings[name];
});
