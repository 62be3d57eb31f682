/*
 * Fixes the error's message, which names the 65535-character limit, in one place.
 */
#include "translator/preparation/SentenceTooLong.h"

SentenceTooLong::SentenceTooLong()
    : std::length_error("sentence too long: its narrow text is longer than 65535 characters") {}
