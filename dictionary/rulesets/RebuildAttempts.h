// A count, per thread, of the times an acceptor set out to build entries in a temporary
// dictionary, so that a caller can tell a lookup that built nothing.
#pragma once

#include <cstdint>

// Counted before anything is built or a kept copy is reused: a lookup during which the count
// stays put made no acceptor build, reuse or change anything, whatever a temporary dictionary
// held, and would do the same again.
void NoteRebuildAttempt();
uint64_t RebuildAttempts();
