// Fault injection at the system calls the word-file rewrite makes, without
// LD_PRELOAD: the test is linked with -Wl,--wrap for write, fsync, close and
// rename, so the calls of the code under test reach the wrappers in
// injected_calls.cpp first. A wrapper consults the installed injection only
// for calls on Rarideve.bak (the file a rewrite writes); every other call
// goes straight through.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

enum class InjectedCall { Write, Fsync, Close, Rename };

struct Injection {
    int error = 0;                     // errno to fail the call with; 0 lets it run
    std::optional<size_t> write_limit; // a write hands at most this many bytes on
};

// Decides the fate of each wrapped call on Rarideve.bak; may also act on the
// file system first (a file vanishing). Empty: nothing is injected.
extern std::function<Injection(InjectedCall)> injection;
