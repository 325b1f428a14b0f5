// The run time under node sees the process's environment (WTW_SCREENDUMP,
// WTW_PRINTER and the others), as the native run time does.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  for (var name in process.env) ENV[name] = process.env[name];
});
