// The last thing the program does when it ends in a way the user did not choose (a signal, the
// break key, a hang-up, a crash, a failed save): one hook, set by the program, that may keep the
// drawing somewhere and say where. The console layer runs it once, after the terminal has been
// given back; it may run inside a signal handler, so it must be async-signal-safe.
#pragma once

#include <cstddef>

namespace traxelon {

using LastWords = void (*)();

// Sets the hook (nullptr: none). Set it before the terminal is taken.
void set_last_words(LastWords hook);

// Runs the hook, the first time only. Async-signal-safe.
void say_last_words();

// Writes a message to standard error as far as it will go; never waits long for a terminal that
// has stopped reading. Async-signal-safe.
void tell(const char* text, size_t size);

// Writes to `fd` as far as it goes within `ms` milliseconds, never blocking in a write even when
// `fd` is a blocking terminal that has stopped reading: each write is made non-blocking for its
// own duration, and poll waits for room. Returns whether everything was written.
// Async-signal-safe.
bool write_within(int fd, const char* data, size_t size, int ms);

// Milliseconds by the monotonic clock. Async-signal-safe.
long now_ms();

}  // namespace traxelon
