// Syllable stress model.
#pragma once

struct StressRing {
    unsigned char flags[20] = {};
    int write_pos = 0;
    int read_pos = 0;
};
