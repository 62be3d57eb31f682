// The markup strings that a client's translation context holds (the tags open where a piece of
// text starts), read through its string-array interface.
#pragma once

#include <string>
#include <vector>

#include "platform/Com.h"

// The strings in order; none for a null object or one without the string-array interface. A
// failing call of the context is thrown as its HRESULT.
std::vector<std::u16string> ReadStringArrayContext(platform::IDispatch* context);
