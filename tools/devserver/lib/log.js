'use strict';
// Logging to stderr with a fixed prefix. Callers pass user ids and paths, never tokens or keys;
// mask() is there for the rare value that might hold one.

const PREFIX = '[devserver]';

function write(level, args) {
  const text = args.map((a) => (typeof a === 'string' ? a : JSON.stringify(a))).join(' ');
  process.stderr.write(`${PREFIX} ${level} ${text}\n`);
}

function mask(value) {
  if (typeof value !== 'string' || value.length === 0) return '<none>';
  return `<${value.length} chars>`;
}

module.exports = {
  info: (...args) => write('INFO', args),
  warn: (...args) => write('WARN', args),
  error: (...args) => write('ERROR', args),
  mask,
};
