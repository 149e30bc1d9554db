// The page's query is the platform's settings, under the query's names:
// ?time=T&frames=N&keys=K&stats=1 mean PELTO_TIME, PELTO_FRAMES, PELTO_KEYS
// and PELTO_STATS. The program checks the values as it does natively; here
// the page refuses what it cannot hand over unchanged: one of them given
// twice, and a value with a character outside printable ASCII (the
// program's environment holds bytes, and a %00 would end it). A parameter
// it does not know is left alone (a link may carry a site's own tags), and
// listed for the page to say so.
var peltoQuery = (function () {
  var kNames = { time: 'PELTO_TIME', frames: 'PELTO_FRAMES', keys: 'PELTO_KEYS',
                 stats: 'PELTO_STATS' };
  var kEchoLength = 64;
  var kPrintable = /^[\x20-\x7e]*$/;

  // A value as a line shows it: printable characters as they are, others as
  // the URL's %XX of their UTF-8 bytes; cut to its first 64 characters.
  function echo(text) {
    var shown = Array.from(text).map(function (c) {
      return kPrintable.test(c) ? c : encodeURIComponent(c);
    }).join('');
    return shown.length <= kEchoLength ? shown : shown.slice(0, kEchoLength) + '…';
  }

  // { settings: { PELTO_*: value }, error: one line or null,
  //   ignored: the names it does not know, each once }
  function parse(search) {
    var settings = {};
    var error = null;
    var ignored = [];
    new URLSearchParams(search).forEach(function (value, key) {
      if (error) return;
      if (!Object.prototype.hasOwnProperty.call(kNames, key)) {
        if (ignored.indexOf(key) < 0) ignored.push(key);
      } else if (settings[kNames[key]] !== undefined) {
        error = 'pelto: ' + key + ' is given twice';
      } else if (!kPrintable.test(value)) {
        error = 'pelto: ' + key + '="' + echo(value) + '" is not usable: only printable ASCII ' +
                'characters are accepted';
      } else {
        settings[kNames[key]] = value;
      }
    });
    return { settings: settings, error: error, ignored: error ? [] : ignored };
  }

  // The program names the variable and echoes its whole value, and may quote
  // a part of it again; the page's user typed the parameter.
  function inQueryNames(line, settings) {
    Object.keys(kNames).forEach(function (key) {
      var value = settings[kNames[key]];
      if (value !== undefined) {
        line = line.split(kNames[key] + '="' + value + '"').join(key + '="' + echo(value) + '"');
      }
      line = line.split(kNames[key] + '=').join(key + '=');
    });
    return line.replace(/"([^"]{65,})"/g, function (quoted, text) { return '"' + echo(text) + '"'; });
  }

  return { parse: parse, inQueryNames: inQueryNames, echo: echo };
})();
