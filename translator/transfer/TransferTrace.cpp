// The transfer trace's out-of-line destructor, which anchors its vtable here.
#include "translator/transfer/TransferTrace.h"

TransferTrace::~TransferTrace() = default;
