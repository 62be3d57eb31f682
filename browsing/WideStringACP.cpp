// Narrow texts in a code page as UTF-16.
#include "browsing/WideStringACP.h"

#include "platform/CodePage.h"

std::u16string NarrowToWideStringACP(const std::string& text, uint32_t codePage) {
  return platform::MultiByteToWide(codePage, text).value_or(std::u16string());
}

std::u16string MakeWideStringACP(const std::string& text) {
  return NarrowToWideStringACP(text, platform::CP_ACP);
}
