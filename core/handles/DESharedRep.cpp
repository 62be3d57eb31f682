// Out-of-line anchor of the shared representation base.
#include "core/handles/DESharedRep.h"

DESharedRep::~DESharedRep() = default;
