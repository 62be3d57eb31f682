// The engine's message texts: one line of English for an engine error code and its arguments.
#pragma once

#include "platform/Bstr.h"
#include "platform/Variant.h"

#include <cstdint>
#include <string>
#include <string_view>

// The message of one report, in the system code page. The severity is not used; extra fills the
// last placeholder of the fallback text. Texts are built to their full length, however long the
// arguments are. Throws the HRESULT (as int32_t) of a validation-details property that cannot be
// read.
std::string EngineErrorMessage(int32_t severity, int32_t code, const platform::VARIANT& arg1,
                               const platform::VARIANT& arg2, const platform::VARIANT& arg3,
                               const platform::VARIANT& arg4, platform::BSTR extra);

// The text naming a user-dictionary entry field (a validation details' FieldCode); empty for an
// unknown code.
std::string DescribeEntryField(int32_t fieldCode);

// An argument as text: VT_I4 and VT_ERROR as "0x" and lower-case hexadecimal, anything else as
// its string conversion (empty when it has none).
std::string VariantToText(const platform::VARIANT& value);

// The HRESULT in VT_ERROR or VT_I4 by its name, any other argument as VariantToText.
std::string HResultText(const platform::VARIANT& value);
// The name of an HRESULT, or "0x" and its lower-case hexadecimal value.
std::string HResultName(int32_t result);

// UTF-16 text in a narrow code page (0 is the system code page). Characters the code page cannot
// hold become "?"; a code page the platform does not know gives the empty text. Throws
// E_OUTOFMEMORY (as int32_t) when memory runs out.
std::string NarrowFromWide(std::u16string_view text, uint32_t codePage);

// For an argument that holds a validation details object (VT_DISPATCH, or VT_UNKNOWN answering
// IDispatch): the field text, "Inflection = '...'. " for an inflection name of 1 to 255
// characters, and the extra data. Empty without such an object.
std::string DescribeValidationDetails(const platform::VARIANT& argument);
// Only the field text of such an object.
std::string ValidationFieldName(const platform::VARIANT& argument);
// Only the extra data of such an object.
std::string ValidationMiscData(const platform::VARIANT& argument);
