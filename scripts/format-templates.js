#!/usr/bin/env node
// Writes the UI templates (assets/ui/**/*.json) in one form that reads well in a diff:
//   - two spaces of indentation, keys in the order they are written, one key or element a line;
//   - a list of plain values (numbers, texts, true, false, null), or of such lists, on one line when
//     that line fits;
//   - an object on one line when that line fits, unless it is a node (it has a "name" or a
//     "template") or holds a list of objects (a node's "children" and "components");
//   - numbers exactly as written, texts as UTF-8 with only the escapes JSON needs.
// "Fits" means at most 160 characters with the indentation.
//
//   scripts/format-templates.js [--check] [file or folder ...]   (default: assets/ui)
// Without --check it rewrites every file that is not in that form; with --check it writes nothing,
// names every such file and exits 1 when there is one.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const kWidth = 160;
const kIndent = '  ';

// ---- reading: JSON with numbers kept as their text and keys kept in order -----------------------

class Num {
  constructor(text) {
    this.text = text;
  }
}

function parse(text) {
  let at = 0;
  const fail = (what) => {
    const line = text.slice(0, at).split('\n').length;
    throw new Error(`${what} at line ${line}`);
  };
  const blank = () => {
    while (at < text.length && ' \t\r\n'.includes(text[at])) at++;
  };
  const value = () => {
    blank();
    const c = text[at];
    if (c === '{') {
      at++;
      const entries = [];
      blank();
      if (text[at] === '}') {
        at++;
        return { entries };
      }
      for (;;) {
        blank();
        if (text[at] !== '"') fail('a key expected');
        const key = string();
        blank();
        if (text[at] !== ':') fail('":" expected');
        at++;
        entries.push([key, value()]);
        blank();
        if (text[at] === ',') {
          at++;
          continue;
        }
        if (text[at] === '}') {
          at++;
          return { entries };
        }
        fail('"," or "}" expected');
      }
    }
    if (c === '[') {
      at++;
      const items = [];
      blank();
      if (text[at] === ']') {
        at++;
        return items;
      }
      for (;;) {
        items.push(value());
        blank();
        if (text[at] === ',') {
          at++;
          continue;
        }
        if (text[at] === ']') {
          at++;
          return items;
        }
        fail('"," or "]" expected');
      }
    }
    if (c === '"') return string();
    const word = /^(true|false|null)/.exec(text.slice(at, at + 5));
    if (word) {
      at += word[1].length;
      return word[1] === 'null' ? null : word[1] === 'true';
    }
    const number = /^-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?/.exec(text.slice(at, at + 64));
    if (number) {
      at += number[0].length;
      return new Num(number[0]);
    }
    fail('a value expected');
  };
  const string = () => {
    const start = at;
    at++;
    while (at < text.length && text[at] !== '"') at += text[at] === '\\' ? 2 : 1;
    if (at >= text.length) fail('an unterminated text');
    at++;
    return JSON.parse(text.slice(start, at));
  };
  const result = value();
  blank();
  if (at !== text.length) fail('text after the value');
  return result;
}

// ---- writing ------------------------------------------------------------------------------------

const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v) && !(v instanceof Num);
const isPlain = (v) => !isObject(v) && !Array.isArray(v);

function plain(v) {
  if (v instanceof Num) return v.text;
  return JSON.stringify(v);
}

// The one-line form of a value, or null when it may not stand on one line.
function oneLine(v) {
  if (isPlain(v)) return plain(v);
  if (Array.isArray(v)) {
    const items = v.map((item) => (isObject(item) ? null : oneLine(item)));
    if (items.includes(null)) return null;
    return `[${items.join(', ')}]`;
  }
  if (v.entries.some(([key]) => key === 'name' || key === 'template')) return null;
  const parts = [];
  for (const [key, value] of v.entries) {
    const inner = oneLine(value);
    if (inner === null) return null;
    parts.push(`${JSON.stringify(key)}: ${inner}`);
  }
  return `{${parts.join(', ')}}`;
}

// `lead` is what comes before the value on its first line (the indentation and the key); `tail`
// what follows it (a comma or nothing).
function write(v, depth, lead, tail, out) {
  const indent = kIndent.repeat(depth);
  const flat = oneLine(v);
  const empty = (Array.isArray(v) && v.length === 0) || (isObject(v) && v.entries.length === 0);
  if (flat !== null && (empty || isPlain(v) || lead.length + flat.length + tail.length <= kWidth)) {
    out.push(lead + flat + tail);
    return;
  }
  const inner = indent + kIndent;
  if (Array.isArray(v)) {
    out.push(lead + '[');
    v.forEach((item, i) => write(item, depth + 1, inner, i + 1 < v.length ? ',' : '', out));
    out.push(indent + ']' + tail);
    return;
  }
  out.push(lead + '{');
  v.entries.forEach(([key, value], i) => {
    write(value, depth + 1, `${inner}${JSON.stringify(key)}: `, i + 1 < v.entries.length ? ',' : '', out);
  });
  out.push(indent + '}' + tail);
}

function format(text) {
  const out = [];
  write(parse(text), 0, '', '', out);
  return out.join('\n') + '\n';
}

// ---- files --------------------------------------------------------------------------------------

function templateFiles(target) {
  const stat = fs.statSync(target);
  if (stat.isFile()) return [target];
  const files = [];
  for (const entry of fs.readdirSync(target, { withFileTypes: true })) {
    const full = path.join(target, entry.name);
    if (entry.isDirectory()) files.push(...templateFiles(full));
    else if (entry.name.endsWith('.json')) files.push(full);
  }
  return files.sort();
}

function main(args) {
  const check = args.includes('--check');
  const targets = args.filter((a) => a !== '--check');
  if (targets.length === 0) targets.push(path.join(__dirname, '..', 'assets', 'ui'));
  let unformatted = 0;
  let failed = false;
  for (const file of targets.flatMap(templateFiles)) {
    const text = fs.readFileSync(file, 'utf8');
    let formatted;
    try {
      formatted = format(text);
    } catch (e) {
      console.error(`${file}: ${e.message}`);
      failed = true;
      continue;
    }
    if (formatted === text) continue;
    unformatted++;
    if (check) {
      console.error(`${file}: not in the templates' form (scripts/format-templates.js writes it)`);
    } else {
      fs.writeFileSync(file, formatted);
      console.log(`formatted ${file}`);
    }
  }
  return failed || (check && unformatted > 0) ? 1 : 0;
}

module.exports = { format, parse };

if (require.main === module) process.exit(main(process.argv.slice(2)));
