// The token kinds that bracket a stretch of source text whose part of speech the client fixed:
// a begin marker before its first token and the matching end marker after its last.
#pragma once

#include <cstdint>

// Begin kinds are the odd kinds 43 to 67; each end kind is its begin kind plus one.
inline constexpr int kFirstPOSMarkerKind = 43;
inline constexpr int kLastPOSMarkerKind = 68;
inline constexpr int kPOSMarkerKindCount = kLastPOSMarkerKind - kFirstPOSMarkerKind + 1;

// The code of every kind that is no marker.
inline constexpr uint16_t kNoPOSMarkerCode = 130;

// Counts one more user of the marker kinds. The first call of the process binds the 26 names
// ("POSNoun" 43, "EndPOSNoun" 44, ... "EndPOSAdverbPhrase" 68) in the process-wide token-kind
// registry; it is safe from several threads at once, and no caller returns before the names
// are bound.
void RegisterPOSMarkerTokens();
// Counts one user less; the names stay bound for the life of the process.
void ReleasePOSMarkerTokens();
// The number of users counted now.
int POSMarkerTokenUsers();

// The name of a marker kind, or null for any other kind.
const char* POSMarkerKindName(int kind);

bool IsPOSMarkerKind(int kind);
bool IsBeginPOSMarkerKind(int kind);
bool IsEndPOSMarkerKind(int kind);

// The setting code of a marker pair, the same for its begin and end kind: 1 to 6 for single
// parts of speech, 0x41 to 0x45 for phrases, 0x81 for a group, 0x8000 for a literal stretch;
// kNoPOSMarkerCode for every other kind.
uint16_t MarkerKindToPOSCode(int kind);
