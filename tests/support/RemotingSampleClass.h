// The class that the sample local server (RemotingSampleServer.cpp) serves.
#pragma once

#include "platform/Guid.h"

inline constexpr platform::CLSID kRemotingSampleClass =
    platform::MakeGuid("{5A1B2C3D-0000-4000-8000-00000000C1A6}");
