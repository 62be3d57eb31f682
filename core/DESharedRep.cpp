// Out-of-line anchor of the shared representation base.
#include "core/DESharedRep.h"

DESharedRep::~DESharedRep() = default;
