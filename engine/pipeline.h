// The translation pipeline: a text's chunks through the scanner and its
// rules to the sink, by yylex or by another scan of the whole input.
#pragma once

#include "input_source.h"
#include "output_stage.h"
#include "translate.h"

// translate_text over a text handed in chunks (with the space appended after
// the last), the output handed on as it is finished: accents composed and
// trailing white space held back until something follows it. A scanner limit
// passes the untouched rest of the text on after the output so far. The
// result is the same, byte for byte, however the text is cut into chunks.
TranslationOutcome translate_chunks(TextSource& source, TextSink& sink);

// translate_chunks and translate_text with another scan of the whole input
// than yylex: yylex_reference, for the tests that hold the engine against
// the reference walk.
using ScanFunction = int (*)();
TranslationOutcome translate_chunks_by(TextSource& source, TextSink& sink, ScanFunction scan);
TranslationOutcome translate_text_by(std::string& text, ScanFunction scan);
