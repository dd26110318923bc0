// The WebAssembly engine behind plain JavaScript calls on bytes and
// strings. The page's worker loads it with importScripts; the node tests
// require it. Every call copies its input into the module's memory and its
// result out again, so nothing here holds on to the module's heap after it.
'use strict';

const ENCODINGS = ['utf-8', 'windows-1252'];

// Texts cross into and out of the module in pieces of this many UTF-16
// units or bytes: Chromium's TextEncoder and TextDecoder take far longer
// over one large text than over the same text in pieces (for 1 MiB of
// Dutch, 8 and 14 ms whole against 1.6 and 0.6 ms in pieces of 64 KiB),
// and the result is the same.
const PIECE = 65536;

// Why a word pair cannot be kept, by the module's fault code.
const PAIR_FAULTS = [null, 'slash-in-abn', 'unusable-in-abn', 'unusable-in-accent', 'line-end',
  'hash-in-accent', 'too-long', 'unstorable'];

class FlerpEngine {
  constructor(module) {
    this.m = module;
    this.encoder = new TextEncoder();
    this.decoder = new TextDecoder('utf-8');
  }

  // Loads the module; options are passed on to it (wasmBinary under node).
  static async load(createModule, options = {}) {
    return new FlerpEngine(await createModule(options));
  }

  // Runs fn with each of the byte arrays copied into the module's memory,
  // as (pointer, length) pairs.
  withBytes(arrays, fn) {
    const pointers = arrays.map((bytes) => {
      const pointer = this.m._malloc(Math.max(bytes.length, 1));
      if (!pointer) throw new Error('out of memory');
      this.m.HEAPU8.set(bytes, pointer);
      return pointer;
    });
    try {
      return fn(...pointers.flatMap((pointer, i) => [pointer, arrays[i].length]));
    } finally {
      pointers.forEach((pointer) => this.m._free(pointer));
    }
  }

  utf8(text) {
    return this.encoder.encode(text);
  }

  // The result in the module's memory, valid until the next call.
  resultView() {
    const data = this.m._web_result_data();
    return this.m.HEAPU8.subarray(data, data + this.m._web_result_size());
  }

  resultBytes() {
    return this.resultView().slice();
  }

  // The decoder streams: a character cut in two at a piece's end is
  // decoded whole with the next piece.
  resultText() {
    const bytes = this.resultView();
    const pieces = [];
    for (let at = 0; at < bytes.length; at += PIECE) {
      pieces.push(this.decoder.decode(bytes.subarray(at, at + PIECE), { stream: true }));
    }
    pieces.push(this.decoder.decode());
    return pieces.join('');
  }

  resultFormat() {
    return {
      encoding: ENCODINGS[this.m._web_result_encoding()],
      byteOrderMark: this.m._web_result_byte_order_mark() === 1,
    };
  }

  // Translates a whole text file as the flerp filter does: bytes in, bytes
  // out in the same encoding. complete is false when a scanner limit left
  // the rest of the text untranslated.
  translateBytes(bytes) {
    const at = this.m._web_input(bytes.length);  // first: growing the memory renews HEAPU8
    this.m.HEAPU8.set(bytes, at);
    const status = this.m._web_translate(bytes.length);
    return { bytes: this.resultBytes(), complete: status === 0 };
  }

  // The text is encoded straight into the module's memory, in room for the
  // longest UTF-8 it can take (three bytes a UTF-16 unit), and the accent
  // decoded straight out of it.
  translateText(text) {
    const room = 3 * text.length;
    const at = this.m._web_input(room);
    const written = this.encodeInto(text, this.m.HEAPU8.subarray(at, at + room));
    const status = this.m._web_translate(written);
    return { text: this.resultText(), complete: status === 0 };
  }

  // encodeInto piece by piece; a piece never ends between the two halves
  // of a surrogate pair, which alone would each become U+FFFD.
  encodeInto(text, into) {
    let written = 0;
    for (let start = 0; start < text.length;) {
      let end = Math.min(text.length, start + PIECE);
      if (end < text.length && (text.charCodeAt(end - 1) & 0xFC00) === 0xD800) end--;
      written += this.encoder.encodeInto(text.slice(start, end), into.subarray(written)).written;
      start = end;
    }
    return written;
  }

  // Called during a translation with the share of it done so far (0 to 1).
  set onProgress(report) {
    this.m.onProgress = report;
  }

  setTrace({ rules = false, lines = false, syllables = false } = {}) {
    this.m._web_set_trace(rules ? 1 : 0, lines ? 1 : 0, syllables ? 1 : 0);
  }

  // A file's bytes as text, with the encoding to save it back in.
  decodeFile(bytes) {
    this.withBytes([bytes], (p, n) => this.m._web_decode(p, n));
    return { text: this.resultText(), ...this.resultFormat() };
  }

  // Text as a file's bytes; null when the encoding cannot hold a character.
  encodeFile(text, encoding, byteOrderMark) {
    const failed = this.withBytes([this.utf8(text)],
      (p, n) => this.m._web_encode(p, n, ENCODINGS.indexOf(encoding), byteOrderMark ? 1 : 0));
    return failed ? null : this.resultBytes();
  }

  // null when the pair can be kept, else { fault, character }: a fault
  // name (PAIR_FAULTS) and, for an unusable character, that character.
  pairFault({ type, abn, accent }) {
    const code = this.withBytes([this.utf8(abn), this.utf8(accent)],
      (a, an, b, bn) => this.m._web_pair_fault(type.codePointAt(0), a, an, b, bn));
    if (code === 0) return null;
    return { fault: PAIR_FAULTS[code], character: PAIR_FAULTS[code].startsWith('unusable') ? this.resultText() : '' };
  }

  // The pairs every later translation uses, in place of the earlier ones.
  setPairs(pairs) {
    this.m._web_pairs_clear();
    for (const { type, abn, accent } of pairs) {
      this.withBytes([this.utf8(abn), this.utf8(accent)],
        (a, an, b, bn) => this.m._web_pairs_add(type.codePointAt(0), a, an, b, bn));
    }
  }

  pairs() {
    const list = [];
    const count = this.m._web_pair_count();
    for (let i = 0; i < count; i++) {
      const type = String.fromCodePoint(this.m._web_pair_type(i));
      this.m._web_pair_text(i, 0);
      const abn = this.resultText();
      this.m._web_pair_text(i, 1);
      list.push({ type, abn, accent: this.resultText() });
    }
    return list;
  }

  // Takes the pairs of a Rarideve.ini's section "[Flerps Wogts]"; they
  // replace the earlier ones and come back as a list. null for a file
  // without the section, which leaves the pairs as they were.
  importPairs(iniBytes) {
    const found = this.withBytes([iniBytes], (p, n) => this.m._web_pairs_import(p, n));
    return found ? this.pairs() : null;
  }

  // The pairs as a Rarideve.ini holding the section alone.
  exportPairs() {
    if (this.m._web_pairs_export() !== 0) throw new Error(this.resultText());
    return this.resultBytes();
  }
}

if (typeof module !== 'undefined') module.exports = { FlerpEngine };
