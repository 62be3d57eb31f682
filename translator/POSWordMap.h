// The words of a job's sentences that the client's part-of-speech settings cover.
#pragma once

#include <cstdint>
#include <map>

// Keyed by the serial of a word token (TokenId >> 8); the value is the setting code of the
// innermost setting over the word, with kPOSLiteralFlag added when any setting over it is a
// literal stretch. The job translator owns one for the whole job; the sentence driver fills it.
using POSWordMap = std::map<uint32_t, uint16_t>;
