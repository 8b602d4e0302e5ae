// Minimiser peer for the benchmark: the espresso heuristic minimiser.
// Reads lines "n|ON minterms|don't-care minterms" (minterm bit i is variable
// i) and answers "terms literals microseconds" for each, timing only the call.
const espresso = require('espresso-logic-minimizer');
const readline = require('readline');

const input = readline.createInterface({input: process.stdin});
input.on('line', (line) => {
  const [count, on, dc] = line.split('|');
  const n = Number(count);
  const bits = (m) => {
    let text = '';
    for (let i = 0; i < n; ++i) text += (Number(m) >> i) & 1 ? '1' : '0';
    return text;
  };
  const numbers = (text) => text.split(' ').filter((m) => m !== '');
  const pla = ['.i ' + n, '.o 1', '.type fd'];
  for (const m of numbers(on)) pla.push(bits(m) + ' 1');
  for (const m of numbers(dc)) pla.push(bits(m) + ' -');
  pla.push('.e');
  const start = process.hrtime.bigint();
  const result = numbers(on).length === 0 ? [] : espresso.minimize(pla);
  const elapsed = Number(process.hrtime.bigint() - start) / 1000;
  let terms = 0;
  let literals = 0;
  for (const row of result) {
    const [cube, output] = row.trim().split(/\s+/);
    if (!output || !output.includes('1')) continue;
    terms += 1;
    for (const c of cube) literals += c === '-' ? 0 : 1;
  }
  process.stdout.write(terms + ' ' + literals + ' ' + Math.round(elapsed) + '\n');
});
