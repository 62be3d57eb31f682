// Reading the one-dimensional arrays that clients pass in VARIANTs, and building the ones the
// engine hands back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/SafeArray.h"
#include "platform/Variant.h"

// Opens the array of a VARIANT for reading and keeps its data locked until Release or
// destruction. The VARIANT (or what a by-reference VARIANT points at) must carry VT_ARRAY and a
// non-null array of exactly one dimension, else E_INVALIDARG; a failing array call is thrown as
// its HRESULT (int32_t).
class SafeArrayView {
public:
  explicit SafeArrayView(const platform::VARIANT& value);
  ~SafeArrayView();
  SafeArrayView(const SafeArrayView&) = delete;
  SafeArrayView& operator=(const SafeArrayView&) = delete;

  // (upper bound - lower bound + 1) x element size.
  uint64_t ByteSize() const { return byteSize_; }
  platform::VARTYPE ElementType() const { return elementType_; }

  // How many values the array holds for the engine: a string array holds one string per
  // element; any other array is read as consecutive 32-bit words, byte size / 4.
  uint32_t ValueCount() const;
  // The array's bytes as 32-bit unsigned words, whatever its element type.
  std::vector<uint32_t> ReadWords() const;
  // The strings of a VT_BSTR array (a null element is empty text, a string ends at its first
  // NUL). Any other element type: E_INVALIDARG, since its elements are no strings.
  std::vector<std::u16string> ReadStrings() const;

  // Unlocks the data early; the view reads nothing afterwards.
  void Release();

private:
  platform::SAFEARRAY* array_ = nullptr;
  const void* data_ = nullptr;
  uint64_t byteSize_ = 0;
  platform::VARTYPE elementType_ = platform::VT_EMPTY;
  bool locked_ = false;
};

// Each makes a one-dimensional array with lower bound 0 holding the values in order, and puts it
// into *out after clearing what *out held. An array that cannot be made throws E_OUTOFMEMORY;
// another failing call throws its HRESULT, and *out is then left as it was.
void BuildSafeArrayOfUI4(const std::vector<uint32_t>& values, platform::VARIANT* out);
void BuildSafeArrayOfBSTR(const std::vector<std::u16string>& texts, platform::VARIANT* out);
