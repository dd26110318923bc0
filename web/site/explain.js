// Why a word of the accent reads as it does. The engine's rule trace of a
// text (rule names and numbers on) holds every traced rule's mark, " %d"
// and "[name(match)]", ahead of what the rule emitted; taken apart, it is
// the plain accent and, for each mark, the piece of the accent it led.
// The page loads this file; the node tests require it.
'use strict';

const TRACE_MARK = / (\d+)\[([^[\]()\s]+)\(([\s\S]*?)\)\]/y;

// The rule names of the word tables' hits: the user's pairs and the
// built-in lists.
const PAIR_RULES = { translate: 'F', part: 'P', doubleword: 'D' };

// { plain, marks: [{ number, name, match, at, end }] }: at and end bound
// the piece of plain that the mark's rule emitted (up to the next mark).
function takeTraceApart(traced) {
  const marks = [];
  const plain = [];
  let length = 0;
  for (let i = 0; i < traced.length;) {
    TRACE_MARK.lastIndex = i;
    const mark = TRACE_MARK.exec(traced);
    if (mark) {
      marks.push({ number: Number(mark[1]), name: mark[2], match: mark[3], at: length });
      i = TRACE_MARK.lastIndex;
    } else {
      const next = traced.indexOf(' ', i + 1);
      const end = next < 0 ? traced.length : next;
      plain.push(traced.slice(i, end));
      length += end - i;
      i = end;
    }
  }
  marks.forEach((mark, i) => { mark.end = i + 1 < marks.length ? marks[i + 1].at : length; });
  return { plain: plain.join(''), marks };
}

const WORD_CHARACTER = /[\p{L}\p{M}\p{N}'’]/u;

// The word of plain at offset (or just before it, where a click falls
// after a word's last letter): { word, start, end }, or null.
function wordAt(plain, offset) {
  let start = offset;
  if (!WORD_CHARACTER.test(plain[start] || '') && WORD_CHARACTER.test(plain[start - 1] || '')) start--;
  if (!WORD_CHARACTER.test(plain[start] || '')) return null;
  let end = start;
  while (start > 0 && WORD_CHARACTER.test(plain[start - 1])) start--;
  while (end < plain.length && WORD_CHARACTER.test(plain[end])) end++;
  return { word: plain.slice(start, end), start, end };
}

// The next word after offset (forward) or the one before it: { start,
// end }, or null.
function wordBeside(text, offset, forward) {
  const isWord = (i) => WORD_CHARACTER.test(text[i] || '');
  let at = offset;
  if (forward) {
    while (at < text.length && !isWord(at)) at++;
    if (at === text.length) return null;
    const start = at;
    while (at < text.length && isWord(at)) at++;
    return { start, end: at };
  }
  while (at > 0 && !isWord(at - 1)) at--;
  if (at === 0) return null;
  const end = at;
  while (at > 0 && isWord(at - 1)) at--;
  return { start: at, end };
}

// The rules that made the word at offset: those whose piece overlaps it,
// and those that emitted nothing within it or at its end (a dropped
// ending). The rule that copies a character unchanged (".") is left out.
// { word, rules: [{ number, name, match, output, pair }] } or null; pair is
// 'F', 'P' or 'D' for a hit in the word tables.
function explainWord({ plain, marks }, offset) {
  const found = wordAt(plain, offset);
  if (!found) return null;
  const { start, end } = found;
  const rules = marks
    .filter((mark) => (mark.at < end && mark.end > start) || (mark.at === mark.end && mark.at >= start && mark.at <= end))
    .filter((mark) => mark.name !== '.')
    .map(({ number, name, match, at, end: stop }) => ({
      number, name, match, output: plain.slice(at, stop), pair: PAIR_RULES[name] || null,
    }));
  return { word: found.word, rules };
}

if (typeof module !== 'undefined') module.exports = { takeTraceApart, explainWord, wordBeside };
