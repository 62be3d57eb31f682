// The message table and the texts of the arguments that fill it.
#include "server/EngineErrorMessage.h"

#include "server/IUDValidationErrorDetails.h"

#include "platform/CodePage.h"
#include "platform/ComPtr.h"
#include "platform/NumberFormat.h"

#include <array>
#include <initializer_list>
#include <new>
#include <string_view>

using namespace platform;

namespace {

// What fills the one "%s" of a row (row 129 has two).
enum class ArgumentKind {
  // The row's text is returned as it stands, without going through Fill.
  None,
  Text,               // text of arg1
  HResult,            // HRESULT text of arg1
  ValidationDetails,  // entry-check description of arg1
  FieldAndMiscData,   // field name, then extra data, of arg1
};

// The text is a view of a string literal, so a row owns no memory and the table can be built at
// compile time.
struct MessageRow {
  int32_t code;
  ArgumentKind argument;
  std::string_view text;
};

// FindRow returns the first row with a matching code, so a code must appear once. Numbers left
// out, such as 8 and 14, get the fallback text. The argument kind must supply as many values as
// the text has "%s" marks, because Fill drops a mark that has no value left.
constexpr MessageRow kRows[] = {
    {1, ArgumentKind::Text, "Cannot find the dictionary '%s'"},
    {2, ArgumentKind::Text, "Cannot open the dictionary '%s'"},
    {3, ArgumentKind::Text, "Cannot open the dictionary '%s' for write"},
    {4, ArgumentKind::Text, "The dictionary '%s' is too old a format (not supported)."},
    {5, ArgumentKind::Text, "The dictionary '%s' is too new a format (not supported)."},
    {6, ArgumentKind::Text, "The dictionary '%s' is in an unrecognized format (wrong type?)."},
    {7, ArgumentKind::None, "Translation canceled (by user)."},
    {9, ArgumentKind::Text,
     "Unable to get a read lock on dictionary '%s'. Perhaps it is being updated?"},
    {10, ArgumentKind::Text,
     "Unable to get a write lock on dictionary '%s'. Perhaps it is being updated?"},
    {11, ArgumentKind::None, "No System Dictionary specified."},
    {12, ArgumentKind::None, "More than one System Dictionary specified."},
    {13, ArgumentKind::HResult, "Unknown error message (HRESULT = %s)."},
    {15, ArgumentKind::None, "Out of memory (or some similar non-specific error)."},
    {16, ArgumentKind::None,
     "The defined Learning directory doesn't exist, or isn't accessible. Learning will be "
     "disabled."},
    {17, ArgumentKind::None, "The defined Learning directory doesn't exist, or isn't accessible."},
    {18, ArgumentKind::None,
     "More than one Technical Dictionary for a particular field specified (duplicate ID)."},
    {19, ArgumentKind::None, "HTML feature not supported with alternate translation."},
    {20, ArgumentKind::None, "SGML feature not supported with alternate translation."},
    {21, ArgumentKind::None, "Cannot find a required system dictionary."},
    {22, ArgumentKind::None, "Cannot find a required DLL."},
    {23, ArgumentKind::Text, "Internal Translation Engine error - [%s]."},
    {26, ArgumentKind::Text, "The Learning Directory '%s' must be a full path name."},
    {27, ArgumentKind::Text, "Cannot find the markup scheme file '%s'"},
    {28, ArgumentKind::Text, "Ignoring unrecognized input in markup scheme file: '%s'"},
    {29, ArgumentKind::Text, "Could not read all of markup scheme file '%s'"},
    {30, ArgumentKind::Text, "Ignoring unrecognized attribute in markup scheme file: '%s'"},
    {31, ArgumentKind::Text,
     "Ignoring EMPTY attribute because '%s' is also marked as atomic (TREATASEMPTY)."},
    {32, ArgumentKind::None, "Preference has been modified to use a newer dictionary."},
    {33, ArgumentKind::Text, "Missing required code page: '%s'"},
    {34, ArgumentKind::None, "More than one User Dictionary specified."},
    {101, ArgumentKind::ValidationDetails, "This adjective type requires a preposition"},
    {102, ArgumentKind::ValidationDetails,
     "Particle or preposition does not match that of base form"},
    {103, ArgumentKind::ValidationDetails,
     "Particle and/or preposition required for this type of verb."},
    {104, ArgumentKind::ValidationDetails,
     "More semantic atoms than translation engine can use."},
    {105, ArgumentKind::ValidationDetails, "Invalid characters in field. %s"},
    {106, ArgumentKind::ValidationDetails, "Word too long in source inflection."},
    {107, ArgumentKind::ValidationDetails, "Too many words in source inflection."},
    {108, ArgumentKind::ValidationDetails,
     "At least one source inflection field must be non-empty."},
    {109, ArgumentKind::ValidationDetails, "Translation field cannot be empty."},
    {110, ArgumentKind::ValidationDetails, "String too long. %s"},
    {111, ArgumentKind::ValidationDetails, "Bad ending for translation and POS."},
    {112, ArgumentKind::ValidationDetails, "Value for field out of range. %s"},
    {113, ArgumentKind::ValidationDetails, "This part of speech requires a postposition."},
    {114, ArgumentKind::ValidationDetails, "Postposition invalid."},
    {115, ArgumentKind::ValidationDetails, "Postposition unexpected for this POS."},
    {116, ArgumentKind::ValidationDetails, "Verb subtype invalid for non-verb."},
    {117, ArgumentKind::ValidationDetails, "Preposition subtype invalid for non-preposition."},
    {118, ArgumentKind::ValidationDetails, "Adjective subtype invalid for non-adjective."},
    {119, ArgumentKind::ValidationDetails, "Inflection not valid for this part of speech. %s"},
    {120, ArgumentKind::ValidationDetails,
     "Semantics not expected in this slot for this part of speech. %s"},
    {121, ArgumentKind::ValidationDetails,
     "One or more semantic strings in this slot is invalid. %s"},
    {122, ArgumentKind::ValidationDetails,
     "There should not be an inflected translation for this part of speech. %s"},
    {123, ArgumentKind::ValidationDetails, "The inflected translation is invalid."},
    {124, ArgumentKind::ValidationDetails, "Invalid verb subtype."},
    {125, ArgumentKind::None, "Gender must be specified for this POS."},
    {126, ArgumentKind::ValidationDetails, "Single byte characters cannot be used in %s"},
    {127, ArgumentKind::ValidationDetails, "Double byte characters cannot be used in %s"},
    {128, ArgumentKind::ValidationDetails, "Missing required field. %s"},
    {129, ArgumentKind::FieldAndMiscData, "The end of %s must be '%s'"},
    {151, ArgumentKind::ValidationDetails,
     "This part of speech requires a postposition that was not specified. A valid postposition "
     "has been set."},
    {152, ArgumentKind::None, "Entry already exists within the dictionary."},
    {153, ArgumentKind::None, "Unknown error while attempting to save entry."},
    {154, ArgumentKind::None, "This part of speech is not allowed in user dictionaries."},
    {9999, ArgumentKind::None, "Unknown translation engine error."},
};

// Takes the code, the four arguments and the extra text, in that order. Code 8 with VT_I4
// arguments 1, 2, 3, 4 and extra text "x" gives "Unknown error message (#8,0x1,0x2,0x3,0x4)- [x]".
constexpr std::string_view kFallback = "Unknown error message (#%d,%s,%s,%s,%s)- [%s]";

// The value is unsigned so that codes with the top bit set can be written as plain hexadecimal;
// HResultName casts its signed input before comparing.
struct HResultRow {
  uint32_t value;
  std::string_view name;
};

// The whole name goes into the message, including the explanation that some rows carry after the
// dash. A value not listed here is shown in hexadecimal, so a missing row loses only the name.
constexpr HResultRow kHResultNames[] = {
    {0x8000000A, "E_PENDING"},
    {0x80004001, "E_NOTIMPL"},
    {0x80004002, "E_NOINTERFACE"},
    {0x80004003, "E_POINTER"},
    {0x80004004, "E_ABORT"},
    {0x80004005, "E_FAIL"},
    {0x80004018, "CO_E_CREATEPROCESS_FAILURE"},
    {0x80010001, "RPC_E_CALL_REJECTED"},
    {0x80010007, "RPC_E_SERVER_DIED"},
    {0x80010008, "RPC_E_CLIENT_DIED"},
    {0x80010101, "RPC_E_OUT_OF_RESOURCES"},
    {0x80010102, "RPC_E_ATTEMPTED_MULTITHREAD"},
    {0x80010103, "RPC_E_NOT_REGISTERED"},
    {0x80010104,
     "RPC_E_FAULT - RPC could not call the server or could not return the results of calling "
     "the server"},
    {0x80010105, "RPC_E_SERVERFAULT - The server threw an exception"},
    {0x80010107, "RPC_E_INVALIDMETHOD"},
    {0x80010108, "RPC_E_DISCONNECTED - The object invoked has disconnected from its clients"},
    {0x80010109,
     "RPC_E_RETRY - The object invoked chose not to process the call now; Try again later"},
    {0x8001010A,
     "RPC_E_SERVERCALL_RETRYLATER - The message filter indicated that the application is busy"},
    {0x8001010B, "RPC_E_SERVERCALL_REJECTED - The message filter rejected the call"},
    {0x8001010D,
     "RPC_E_CANTCALLOUT_ININPUTSYNCCALL - An outgoing call cannot be made since the application "
     "is dispatching an input-synchronous call"},
    {0x8001010E, "RPC_E_WRONG_THREAD"},
    {0x8002000B, "DISP_E_BADINDEX"},
    {0x80030002, "STG_E_FILENOTFOUND"},
    {0x80030021, "STG_E_LOCKVIOLATION - A lock violation has occurred"},
    {0x80030050, "STG_E_FILEALREADYEXISTS"},
    {0x800401C4, "CONVERT10_E_STG_FMT"},
    {0x80070005, "E_ACCESSDENIED"},
    {0x80070006, "E_HANDLE"},
    {0x8007000E, "E_OUTOFMEMORY"},
    {0x80070057, "E_INVALIDARG"},
};

// Takes the lowest four bits each time and puts their digit in front of those already found. For
// 0x1F the first pass gives "f", the second puts "1" before it, and the result is "0x1f", with no
// leading zeros.
std::string LowerHex(uint32_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string digits;
  // The test comes after the body so that zero still yields one digit, "0x0".
  do {
    digits.insert(digits.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return "0x" + digits;
}

// The system code page form of UTF-16 text.
std::string Narrow(std::u16string_view text) { return NarrowFromWide(text, CP_ACP); }

// Fills each "%s" of the format with the next value and "%d" with the code. The result grows to
// whatever length the values need, so no argument is cut or written past an end.
std::string Fill(std::string_view format, int32_t code, std::initializer_list<std::string> values) {
  std::string out;
  // Values are used up strictly from left to right, so their order in the list must match the
  // order of the "%s" marks. Inserted text is not scanned again: a "%s" inside a dictionary name
  // stays as it is.
  auto next = values.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    // The length test keeps the look at the next character inside the format; a "%" at the very
    // end is copied as an ordinary character.
    if (format[i] == '%' && i + 1 < format.size()) {
      if (format[i + 1] == 's') {
        // When the values have run out the mark is removed and nothing takes its place. Values
        // left over at the end are ignored, which lets a row without "%s" be filled like the
        // others.
        if (next != values.end()) out += *next++;
        // This steps onto the letter, and the loop's own increment then steps past it.
        ++i;
        continue;
      }
      // The code is not taken from the list, so a "%d" does not shift which value the next "%s"
      // receives.
      if (format[i + 1] == 'd') {
        out += FormatInt(code);
        ++i;
        continue;
      }
    }
    // A "%" before any other letter also lands here and is kept, so "%%" comes out as two
    // characters.
    out += format[i];
  }
  return out;
}

// The validation details object an argument holds, or null.
ComPtr<IUDValidationErrorDetails> DetailsOf(const VARIANT& argument) {
  // The results of the interface queries are not checked; the pointers they fill are tested
  // instead. A null object, or one without the needed interface, therefore ends as null details,
  // which the callers turn into empty text rather than an error.
  ComPtr<IUDValidationErrorDetails> details;
  ComPtr<IDispatch> dispatch;
  if (argument.vt == VT_DISPATCH) {
    dispatch = ComPtr<IDispatch>(argument.pdispVal);
  } else if (argument.vt == VT_UNKNOWN && argument.punkVal != nullptr) {
    // An object held as plain IUnknown must answer IDispatch first, so both kinds of argument go
    // through the same query for the details interface below.
    QueryInterfaceInto(argument.punkVal, IID_IDispatch, dispatch);
  }
  if (dispatch) QueryInterfaceInto(dispatch.Get(), IID_IUDValidationErrorDetails, details);
  return details;
}

// Throws a plain int32_t, which a handler for std::exception does not catch. Success codes other
// than S_OK pass through without a throw.
void ThrowIfFailed(HRESULT result) {
  if (FAILED(result)) throw static_cast<int32_t>(result);
}

// A failed read throws, while a field code outside the known range gives empty text.
std::string FieldText(IUDValidationErrorDetails& details) {
  int32_t fieldCode = 0;
  ThrowIfFailed(details.get_FieldCode(&fieldCode));
  return DescribeEntryField(fieldCode);
}

// A failed read throws here too, so an empty result means there was no text to show and not that
// the property was unreadable.
std::string MiscDataText(IUDValidationErrorDetails& details) {
  ScopedBstr miscData;
  ThrowIfFailed(details.get_MiscData(miscData.Receive()));
  return Narrow(BstrToString(miscData.Get()));
}

// Longer inflection names are left out of the description.
constexpr uint32_t kMaxInflectionNameLength = 255;

// The pointer refers to the constant table and stays valid for the whole run. Null sends
// EngineErrorMessage to its fallback text.
const MessageRow* FindRow(int32_t code) {
  for (const MessageRow& row : kRows) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

}  // namespace

std::string NarrowFromWide(std::u16string_view text, uint32_t codePage) {
  try {
    // A conversion that yields no value becomes the empty string, so a message is still built
    // without that argument.
    return WideToMultiByte(codePage, text).value_or(std::string());
  } catch (const std::bad_alloc&) {
    // Turns the allocation failure into the same thrown type that ThrowIfFailed uses, so a caller
    // can handle both with one catch of int32_t.
    throw static_cast<int32_t>(E_OUTOFMEMORY);
  }
}

std::string DescribeEntryField(int32_t fieldCode) {
  // Field codes count from 1, so the order here is fixed by the codes: 1 is "Gross POS. " and 13
  // is "Source". With row 129, code 13 and extra data "x" read "The end of Source must be 'x'".
  static constexpr std::array<std::string_view, 13> kFields = {
      "Gross POS. ",  "Verb subtype. ", "Preposition subtype. ", "Adjective subtype. ",
      "Always-use. ", "Learning counts. ", "Flags", "Inflections", "Semantics", "Translation",
      "Inflected Translation", "Postposition", "Source"};
  // The size is cast to a signed type so that a negative code compares as negative and is refused
  // before it is used as an index.
  if (fieldCode < 1 || fieldCode > static_cast<int32_t>(kFields.size())) return {};
  return std::string(kFields[static_cast<std::size_t>(fieldCode - 1)]);
}

std::string VariantToText(const VARIANT& value) {
  // Integers are handled before the general conversion, which would write them in decimal. A VT_I4
  // of 255 gives "0xff", and -1 gives "0xffffffff" through the unsigned cast.
  if (value.vt == VT_ERROR || value.vt == VT_I4) return LowerHex(static_cast<uint32_t>(value.lVal));
  ScopedVariant text;
  // The conversion writes to a separate variant, so the caller's argument keeps its type and
  // value.
  if (FAILED(VariantChangeType(text.Get(), &value, 0, VT_BSTR)) || text->vt != VT_BSTR) return {};
  return Narrow(BstrToString(text->bstrVal));
}

std::string HResultName(int32_t result) {
  for (const HResultRow& row : kHResultNames) {
    // The cast makes the signed result comparable with the table: -2147467259 becomes 0x80004005
    // and is found as "E_FAIL". A result of 1 is not listed and gives "0x1".
    if (row.value == static_cast<uint32_t>(result)) return std::string(row.name);
  }
  return LowerHex(static_cast<uint32_t>(result));
}

// Only the two integer types are looked up by name; an argument that already holds a string is
// passed on as text.
std::string HResultText(const VARIANT& value) {
  if (value.vt == VT_ERROR || value.vt == VT_I4) return HResultName(value.lVal);
  return VariantToText(value);
}

// Joins the field, inflection and extra data in that order, adding no separators of its own. Field
// code 1, inflection "pl" and extra data "abc" give "Gross POS. Inflection = 'pl'. abc". If one of
// the three reads fails, the throw discards the parts already joined.
std::string DescribeValidationDetails(const VARIANT& argument) {
  const ComPtr<IUDValidationErrorDetails> details = DetailsOf(argument);
  if (!details) return {};
  std::string description = FieldText(*details.Get());
  ScopedBstr inflection;
  ThrowIfFailed(details->get_WhichInflection(inflection.Receive()));
  // SysStringLen gives 0 for a null BSTR, so an absent inflection needs no test of its own. The
  // length counts UTF-16 units, before the text is narrowed.
  const uint32_t length = SysStringLen(inflection.Get());
  // A name of 256 units is left out whole, not shortened; the field text and the extra data still
  // appear.
  if (length > 0 && length <= kMaxInflectionNameLength) {
    description += Fill("Inflection = '%s'. ", 0, {Narrow(BstrToString(inflection.Get()))});
  }
  description += MiscDataText(*details.Get());
  return description;
}

std::string ValidationFieldName(const VARIANT& argument) {
  const ComPtr<IUDValidationErrorDetails> details = DetailsOf(argument);
  return details ? FieldText(*details.Get()) : std::string();
}

std::string ValidationMiscData(const VARIANT& argument) {
  const ComPtr<IUDValidationErrorDetails> details = DetailsOf(argument);
  return details ? MiscDataText(*details.Get()) : std::string();
}

std::string EngineErrorMessage(int32_t, int32_t code, const VARIANT& arg1, const VARIANT& arg2,
                               const VARIANT& arg3, const VARIANT& arg4, BSTR extra) {
  // The code alone selects the row. Known codes use arg1 at most; the other arguments and the
  // extra text are read only for the fallback.
  const MessageRow* row = FindRow(code);
  if (row == nullptr) {
    return Fill(kFallback, code,
                {VariantToText(arg1), VariantToText(arg2), VariantToText(arg3),
                 VariantToText(arg4), Narrow(BstrToString(extra))});
  }
  switch (row->argument) {
    case ArgumentKind::None:
      return std::string(row->text);
    case ArgumentKind::Text:
      return Fill(row->text, code, {VariantToText(arg1)});
    case ArgumentKind::HResult:
      return Fill(row->text, code, {HResultText(arg1)});
    case ArgumentKind::ValidationDetails:
      // The details are read even for rows whose text has no "%s", such as 106, so an unreadable
      // property throws for those codes as well.
      return Fill(row->text, code, {DescribeValidationDetails(arg1)});
    case ArgumentKind::FieldAndMiscData:
      // The field name must come first, because Fill gives it to the first mark and the extra data
      // to the second.
      return Fill(row->text, code, {ValidationFieldName(arg1), ValidationMiscData(arg1)});
  }
  // Reached only if a row holds a kind that the switch does not list; the text then goes out with
  // its marks unfilled.
  return std::string(row->text);
}
