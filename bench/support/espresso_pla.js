// PLA-file peer for the test-set benchmark: espresso in its normal mode on a
// whole file, its outputs together. Reads one file name a line and answers
// "terms literals microseconds" for each, timing only the call.
const espresso = require('espresso-logic-minimizer');
const fs = require('fs');
const readline = require('readline');

const input = readline.createInterface({input: process.stdin});
input.on('line', (path) => {
  const lines = fs.readFileSync(path, 'utf8').split(/\r?\n/);
  const start = process.hrtime.bigint();
  const result = espresso.minimize(lines);
  const elapsed = Number(process.hrtime.bigint() - start) / 1000;
  let terms = 0;
  let literals = 0;
  for (const row of result) {
    const text = row.trim();
    if (text === '' || text[0] === '.' || text[0] === '#') continue;
    const [cube, output] = text.split(/\s+/);
    if (!output || !/[14]/.test(output)) continue;
    terms += 1;
    for (const c of cube) literals += c === '0' || c === '1' ? 1 : 0;
  }
  process.stdout.write(terms + ' ' + literals + ' ' + Math.round(elapsed) + '\n');
});
