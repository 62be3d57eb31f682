// The sentence trace's out-of-line destructor, which anchors its vtable here.
#include "translator/driver/SentenceTrace.h"

SentenceTrace::~SentenceTrace() = default;
