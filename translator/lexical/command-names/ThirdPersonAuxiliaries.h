#pragma once

#include <string_view>

// The auxiliaries and modals that agree with a third person singular subject: after a program's
// name they show that the name is the subject ("find will emit", "less does not"). The lexicon
// gives them symbols of their own, without the person mark of other verbs. A negated one comes as
// its first part ("doesn" of "doesn't").
inline constexpr std::string_view kThirdPersonAuxiliaries[] = {
    "is",     "was",   "has",     "does",   "will",   "can",  "may",  "must",
    "should", "would", "could",   "might",  "cannot", "isn",  "wasn", "hasn",
    "doesn",  "won",   "shouldn", "wouldn", "couldn", "shall"};
