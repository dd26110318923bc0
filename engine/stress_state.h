// The syllable stress model's state: the queue of stress flags of the word
// in hand and the walk over its syllables. Data only; the operations are in
// stress.h.
#pragma once

// Stress flags of the word in hand, one per syllable (1 stressed).
struct StressRing {
    static constexpr int kSlots = 20;
    unsigned char flags[kSlots] = {};
    int write_pos = 0;
    int read_pos = 0;
};

// Everything the syllable walk reads and writes.
struct SyllableState {
    StressRing stress_ring;
    int syllable_stressed = 0;
    int syllable_count = 0;
    bool in_vowel_group = false;
    int last_letter_kind = -1;
    int prev_letter_kind = -1;
};
