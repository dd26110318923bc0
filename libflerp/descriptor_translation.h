// The streamed translation between two file descriptors, for
// flerp_translate_fd and flerp_translate_stream: the reads, writes and the
// spool around the engine's translation over byte pieces.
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
// (or /tmp), since it is read twice.
DescriptorResult translate_descriptor(int input, int output);

// In the given encoding, in one pass and without a spool: what each read
// brings is translated and written before the next read.
DescriptorResult translate_descriptor_as(int input, int output, FileEncoding encoding);
