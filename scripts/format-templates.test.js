// The templates' formatter: what it keeps, what goes on one line and what not, and that its output
// is its own fixed point. Run by ctest (node --test).
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');

const { format } = require('./format-templates.js');

test('numbers, texts and key order stay exactly as written', () => {
  const text = '{"z": 1.0, "a": -0.50, "e": 1E3, "t": "é\\u00e9\\n\\"", "b": [true, false, null]}';
  assert.equal(format(text), '{"z": 1.0, "a": -0.50, "e": 1E3, "t": "éé\\n\\"", "b": [true, false, null]}\n');
});

test('short lists and objects go on one line; nodes, lists of objects and long lines do not', () => {
  const long = Array.from({ length: 12 }, (_, i) => `"Menu/LastTrick/Group/Card${i}"`).join(',');
  const text = `{"name": "Root", "rect": {"anchorMin": [0, 0.5], "sizeDelta": [10, 10]},
    "components": [{"type": "Image", "sprite": "white"}, {"type": "Hand", "sprites": [${long}],
    "curve": [[0, 0, 1.25, 1.25], [7, 7, 0.8, 0.8]]}],
    "children": [{"name": "Small"}, {"template": "views/Seat", "overrides": {"": {"User": {"id": 2}}}}]}`;
  const expected = [
    '{',
    '  "name": "Root",',
    '  "rect": {"anchorMin": [0, 0.5], "sizeDelta": [10, 10]},',
    '  "components": [',
    '    {"type": "Image", "sprite": "white"},',
    '    {',
    '      "type": "Hand",',
    '      "sprites": [',
    ...Array.from({ length: 12 }, (_, i) => `        "Menu/LastTrick/Group/Card${i}"${i < 11 ? ',' : ''}`),
    '      ],',
    '      "curve": [[0, 0, 1.25, 1.25], [7, 7, 0.8, 0.8]]',
    '    }',
    '  ],',
    '  "children": [',
    '    {',
    '      "name": "Small"',
    '    },',
    '    {',
    '      "template": "views/Seat",',
    '      "overrides": {"": {"User": {"id": 2}}}',
    '    }',
    '  ]',
    '}',
    '',
  ].join('\n');
  assert.equal(format(text), expected);
  assert.equal(format(expected), expected, 'formatting the formatted text changes nothing');
  assert.equal(format('{"children": [], "components": {}}'), '{"children": [], "components": {}}\n');
});

test('a text that is not JSON is refused with its line', () => {
  assert.throws(() => format('{\n  "a": 1,\n  "b": }'), /a value expected at line 3/);
  assert.throws(() => format('{"a": 1} x'), /text after the value/);
  assert.throws(() => format('{"a": "open}'), /unterminated/);
});
