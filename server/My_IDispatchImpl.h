// The dual-interface base of the engine's objects: the IDispatch side of one interface of the
// type library, answered from that interface's dispatch table.
#pragma once

#include "platform/DualInterfaceImpl.h"

template <class Interface>
using My_IDispatchImpl = platform::DualInterfaceImpl<Interface>;
