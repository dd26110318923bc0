// The syllable stress model's state: the queue of stress flags of the word
// in hand. Data only; the operations are in stress.h.
#pragma once

// Stress flags of the word in hand, one per syllable (1 stressed).
struct StressRing {
    static constexpr int kSlots = 20;
    unsigned char flags[kSlots] = {};
    int write_pos = 0;
    int read_pos = 0;
};
