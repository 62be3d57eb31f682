// Counted UTF-16 strings of the automation interfaces: a 32-bit byte length stored just before
// the text, the text itself and a zero unit after it. A null BSTR is the empty string.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

using BSTR = char16_t*;

// Null text gives null. Stops at the first zero unit. Null when memory runs out.
BSTR SysAllocString(const char16_t* text);
// Copies length units (a null text gives zeros). Null when memory runs out or the length does
// not fit the 32-bit byte count.
BSTR SysAllocStringLen(const char16_t* text, uint32_t length);
// Null is allowed.
void SysFreeString(BSTR text);
// Length in units; 0 for null.
uint32_t SysStringLen(BSTR text);
// Length in bytes; 0 for null.
uint32_t SysStringByteLen(BSTR text);

// The text of a BSTR, embedded zero units included; empty for null.
std::u16string BstrToString(BSTR text);

// Owns one BSTR, for arguments passed in and results received through an out parameter.
class ScopedBstr {
public:
  ScopedBstr() = default;
  // Throws std::bad_alloc when memory runs out.
  explicit ScopedBstr(std::u16string_view text);
  ScopedBstr(const ScopedBstr&) = delete;
  ScopedBstr& operator=(const ScopedBstr&) = delete;
  ScopedBstr(ScopedBstr&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
  ScopedBstr& operator=(ScopedBstr&& other) noexcept {
    std::swap(text_, other.text_);
    return *this;
  }
  ~ScopedBstr() { SysFreeString(text_); }

  BSTR Get() const { return text_; }
  // For an out parameter: frees the current text and lets the callee store a new one.
  BSTR* Receive() {
    SysFreeString(std::exchange(text_, nullptr));
    return &text_;
  }
  // Hands ownership to the caller.
  BSTR Release() { return std::exchange(text_, nullptr); }

private:
  BSTR text_ = nullptr;
};

}  // namespace platform
