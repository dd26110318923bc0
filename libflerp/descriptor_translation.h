// The streamed translation between two file descriptors, for
// flerp_translate_fd and flerp_translate_stream: the reads, writes, the
// spool and the held white space around the engine's translation over byte
// pieces. A run of white space that waits for what follows it is kept in
// memory up to 1 MiB, beyond that in an unlinked temporary file in $TMPDIR
// (or /tmp); when that file cannot be made or written, the translation ends
// with WriteFailed and a message naming the folder.
#pragma once

#include <string>

#include "translate.h"

struct DescriptorResult {
    StreamStatus status = StreamStatus::Complete;
    int error = 0;        // errno of a read or write failure
    std::string message;  // what went wrong, for a person; empty when complete
};

// With the encoding decided by content. An input that cannot go back (a
// pipe, a terminal) is first copied to an unlinked temporary file in $TMPDIR
// (or /tmp), since it is read twice; when that file cannot be made or
// written, the translation ends with ReadFailed and a message naming the
// folder.
DescriptorResult translate_descriptor(int input, int output);

// In the given encoding, in one pass and without a spool: what each read
// brings is translated and written before the next read.
DescriptorResult translate_descriptor_as(int input, int output, FileEncoding encoding);
