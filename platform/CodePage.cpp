// Code page conversions: 1252 from its exact table, UTF-8 and Shift-JIS through ICU.
#include "platform/CodePage.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>

#include <array>
#include <memory>

namespace platform {
namespace {

// 0x80..0x9F of code page 1252. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value, as Windows does.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes outside 0x80..0x9F equal their Unicode value. For example, 0x93 reads index 19 of the
// table and gives U+201C.
char16_t Cp1252ToUnit(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kCp1252High[byte - 0x80];
  return byte;
}

// The byte for a unit, or -1 when code page 1252 has none.
int UnitToCp1252(char16_t unit) {
  // U+0080 to U+009F is left to the table search, since a few of those units are in it: U+0081 is
  // found at index 1 and gives 0x81, while U+0080 is not found and gives -1.
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return unit;
  for (size_t i = 0; i < kCp1252High.size(); ++i) {
    if (kCp1252High[i] == unit) return static_cast<int>(0x80 + i);
  }
  return -1;
}

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Appends one byte per character, so the result is shorter than the text when it holds surrogate
// pairs. An unpaired surrogate gets a default character of its own.
std::string WideToCp1252(std::u16string_view text, bool* usedDefault) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const int byte = UnitToCp1252(text[i]);
    if (byte >= 0) {
      out.push_back(static_cast<char>(byte));
      continue;
    }
    // A surrogate pair is one character and so one default character.
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
    out.push_back(kDefaultChar);
    if (usedDefault) *usedDefault = true;
  }
  return out;
}

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// A converter holds callbacks and conversion state, so each conversion opens its own.
ConverterPtr OpenShiftJis() {
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr converter(ucnv_open("windows-932", &status));
  if (U_FAILURE(status)) return nullptr;
  return converter;
}

// Substitutes kDefaultChar for what the code page cannot hold and notes that it did.
void SubstituteAndFlag(const void* context, UConverterFromUnicodeArgs* args, const UChar* units,
                       int32_t length, UChar32 codePoint, UConverterCallbackReason reason,
                       UErrorCode* status) {
  // ICU also calls this for reset and close. By the time the converter closes, the caller's flag
  // is already gone, because it is declared after the converter, so the context may be used only
  // for these three reasons.
  if (reason == UCNV_UNASSIGNED || reason == UCNV_ILLEGAL || reason == UCNV_IRREGULAR) {
    if (auto* flag = static_cast<bool*>(const_cast<void*>(context))) *flag = true;
  }
  // The context handed on is null because ICU's callback reads its context as an option string,
  // not as our flag.
  UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, units, length, codePoint, reason, status);
}

std::optional<std::string> WideToShiftJis(std::u16string_view text, bool* usedDefault) {
  ConverterPtr converter = OpenShiftJis();
  if (!converter) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  // ICU calls do nothing once status holds a failure, so the single check below covers both
  // settings.
  ucnv_setSubstChars(converter.get(), &kDefaultChar, 1, &status);
  bool flagged = false;
  ucnv_setFromUCallBack(converter.get(), SubstituteAndFlag, &flagged, nullptr, nullptr, &status);
  if (U_FAILURE(status)) return std::nullopt;
  // A UTF-16 unit gives at most two bytes here, and the extra byte leaves room for the terminator:
  // three units get a buffer of 7.
  std::string out(text.size() * 2 + 1, '\0');
  const int32_t length = ucnv_fromUChars(converter.get(), out.data(), static_cast<int32_t>(out.size()),
                                         reinterpret_cast<const UChar*>(text.data()),
                                         static_cast<int32_t>(text.size()), &status);
  if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return std::nullopt;
  out.resize(static_cast<size_t>(length));
  if (usedDefault && flagged) *usedDefault = true;
  return out;
}

// ICU's own substitute for this converter is U+001A, a control character; invalid bytes read
// as U+FFFD instead, as for the other code pages.
void SubstituteReplacementCharacter(const void*, UConverterToUnicodeArgs* args, const char*,
                                    int32_t, UConverterCallbackReason reason,
                                    UErrorCode* status) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close and clone need nothing
  static constexpr UChar kReplacement = 0xFFFD;
  *status = U_ZERO_ERROR;
  // The status arrives holding the conversion error. It has to be cleared first, or this write
  // would do nothing and the conversion would stop.
  ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, status);
}

std::optional<std::u16string> ShiftJisToWide(std::string_view text) {
  ConverterPtr converter = OpenShiftJis();
  if (!converter) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setToUCallBack(converter.get(), SubstituteReplacementCharacter, nullptr, nullptr, nullptr,
                      &status);
  if (U_FAILURE(status)) return std::nullopt;
  // Each unit comes from at least one byte, so one unit per byte plus the terminator is enough.
  std::u16string out(text.size() + 1, u'\0');
  const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(out.data()),
                                       static_cast<int32_t>(out.size()), text.data(),
                                       static_cast<int32_t>(text.size()), &status);
  if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return std::nullopt;
  out.resize(static_cast<size_t>(length));
  return out;
}

}  // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
  if (text.empty()) return {};
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  // Measuring pass: with no buffer, ICU only stores the needed length and reports an overflow
  // error. The letter A followed by U+20AC is two units and gives 1 + 3 = 4 bytes.
  u_strToUTF8WithSub(nullptr, 0, &length, reinterpret_cast<const UChar*>(text.data()),
                     static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  std::string out(static_cast<size_t>(length), '\0');
  // Clears the overflow error of the measuring pass; with it still set, the second call would
  // return at once and leave out full of zeros.
  status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), length, &length, reinterpret_cast<const UChar*>(text.data()),
                     static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  if (text.empty()) return {};
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  // Measures first, as Utf16ToUtf8 does, but counts units: a four-byte sequence becomes a
  // surrogate pair and so counts 2.
  u_strFromUTF8WithSub(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), 0xFFFD,
                       nullptr, &status);
  std::u16string out(static_cast<size_t>(length), u'\0');
  status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), length, &length, text.data(),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  return out;
}

uint32_t GetACP() { return CP_UTF8; }

// The flag is only ever set to true, by the 1252 and Shift-JIS paths, so the caller has to set it
// to false beforehand. Nothing also comes back when the Shift-JIS converter cannot be opened or
// fails.
std::optional<std::string> WideToMultiByte(uint32_t codePage, std::u16string_view text,
                                           bool* usedDefault) {
  if (codePage == CP_ACP) codePage = GetACP();
  switch (codePage) {
    case CP_WINDOWS_1252:
      return WideToCp1252(text, usedDefault);
    case CP_UTF8:
      return Utf16ToUtf8(text);
    case CP_SHIFT_JIS:
      return WideToShiftJis(text, usedDefault);
    default:
      return std::nullopt;
  }
}

std::optional<std::u16string> MultiByteToWide(uint32_t codePage, std::string_view text) {
  if (codePage == CP_ACP) codePage = GetACP();
  switch (codePage) {
    case CP_WINDOWS_1252: {
      std::u16string out;
      out.reserve(text.size());
      // Every byte has a unit in this code page, so this path substitutes nothing.
      for (char c : text) out.push_back(Cp1252ToUnit(static_cast<unsigned char>(c)));
      return out;
    }
    case CP_UTF8:
      return Utf8ToUtf16(text);
    case CP_SHIFT_JIS:
      return ShiftJisToWide(text);
    default:
      return std::nullopt;
  }
}

}  // namespace platform
