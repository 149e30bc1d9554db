// The page's query parser (web/query.js) under node, no browser:
//   node --test tests/web/query_test.mjs
// Each query gives the settings handed to the program and the names it
// ignores, or the one line that refuses it (and then no run).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import vm from 'node:vm';

// query.js is a plain page script: its top-level var lands on the context.
const context = { URLSearchParams };
vm.runInNewContext(readFileSync(new URL('../../web/query.js', import.meta.url), 'utf8'), context);
const { parse } = context.peltoQuery;

test('parse: the settings a query hands over and the names it ignores, or the line that refuses it', () => {
  const cases = [
    ['', {}, null],
    ['?time=1000&frames=5&keys=right@1-600&stats=1',
     { PELTO_TIME: '1000', PELTO_FRAMES: '5', PELTO_KEYS: 'right@1-600', PELTO_STATS: '1' }, null],
    // The program checks the values; the page hands them over as they are.
    ['?frames=abc', { PELTO_FRAMES: 'abc' }, null],
    ['?frames=5&frames=10', null, 'pelto: frames is given twice'],
    ['?frames=5&time=1&frames=5', null, 'pelto: frames is given twice'],
    ['?keys=right@1&keys=left@2', null, 'pelto: keys is given twice'],
    ['?stats=1&stats=', null, 'pelto: stats is given twice'],
    // A name the page does not know is left alone, once however often given.
    ['?speed=2', {}, null, ['speed']],
    ['?Time=1000&utm_source=x&Time=2&frames=3', { PELTO_FRAMES: '3' }, null,
     ['Time', 'utm_source']],
    // A name the settings table inherits is no setting either.
    ['?toString=1', {}, null, ['toString']],
    ['?frames=%C4%B1', null,
     'pelto: frames="%C4%B1" is not usable: only printable ASCII characters are accepted'],
    ['?keys=right@1%00', null,
     'pelto: keys="right@1%00" is not usable: only printable ASCII characters are accepted'],
    [`?time=${'7'.repeat(70)}%0A`, null,
     `pelto: time="${'7'.repeat(64)}…" is not usable: only printable ASCII characters are accepted`],
    // The first problem is the one named.
    ['?frames=1&frames=2&speed=3', null, 'pelto: frames is given twice'],
    ['?speed=3&frames=1&frames=2', null, 'pelto: frames is given twice'],
  ];
  for (const [query, settings, error, ignored = []] of cases) {
    const result = parse(query);
    assert.equal(result.error, error, query);
    if (settings) {
      assert.deepEqual({ ...result.settings }, settings, query);
      assert.deepEqual([...result.ignored], ignored, query);
    }
  }
});
