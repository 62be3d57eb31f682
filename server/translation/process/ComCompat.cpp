// The server's COM shims.
#include "server/translation/process/ComCompat.h"

#include "platform/Com.h"
#include "platform/activation/ClassTable.h"

platform::HRESULT CoInitializeExCompat(void* /*reserved*/, uint32_t flags) {
  // The reserved pointer is never passed on: it must be null.
  return platform::CoInitializeEx(nullptr, flags);
}

platform::HRESULT CoSuspendClassObjectsCompat() { return platform::CoSuspendClassObjects(); }
