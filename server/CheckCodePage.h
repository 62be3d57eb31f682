// Whether a code page the engine needs is installed, with a fatal report to the client when it
// is not.
#pragma once

#include <cstdint>

#include "platform/Com.h"

// True when the code page is installed. Otherwise, with an error object that answers
// ITranslationError, reports severity 4, code 33 and the code page as arg1 (a VT_I4), then
// answers false; with none, answers false without a report. Throws what ReportError throws.
bool CheckCodePage(platform::IUnknown* errorInterface, uint32_t codePage);

// How CheckCodePage learns whether a code page is installed. Tests replace it to make a code
// page missing (see tests/server/CheckCodePageTest.cpp); null restores the platform's answer.
// Returns the probe it replaces.
using CodePageProbe = bool (*)(uint32_t codePage);
CodePageProbe SetCodePageProbe(CodePageProbe probe);
