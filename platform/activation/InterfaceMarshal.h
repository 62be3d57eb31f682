// Handing an interface pointer from one thread to another through a stream.
#pragma once

#include "platform/Com.h"
#include "platform/storage/Stream.h"

namespace platform {

// Puts a counted reference to object's iid interface into a new hand-over stream for another
// thread to take with CoGetInterfaceAndReleaseStream. Threads of the process share objects and
// apartment kind, so the other thread receives the object itself. A stream that is released
// without being taken releases the reference with it. E_INVALIDARG for a null object or stream
// result, the object's QueryInterface failure (E_NOINTERFACE), CO_E_NOTINITIALIZED outside an
// apartment; the result is null on every failure.
HRESULT CoMarshalInterThreadInterfaceInStream(const IID& iid, IUnknown* object, IStream** stream);

// Takes the reference out of a hand-over stream, asked for iid, and releases the stream, on
// success and failure alike. A reference can be taken once: a second taking (from a stream that
// someone else kept a reference to) answers CO_E_OBJNOTCONNECTED. E_INVALIDARG for a null stream
// or result, or a stream that is no hand-over; CO_E_NOTINITIALIZED outside an apartment; the
// result is null on every failure.
HRESULT CoGetInterfaceAndReleaseStream(IStream* stream, const IID& iid, void** object);

}  // namespace platform
