// Narrowing lists of file names with the system code page.
#include "userdict/ToNarrowStringVector.h"

#include "platform/CodePage.h"

std::vector<std::string> ToNarrowStringVector(const std::vector<std::u16string>& texts) {
  std::vector<std::string> narrow;
  narrow.reserve(texts.size());
  for (const std::u16string& text : texts) {
    narrow.push_back(platform::WideToMultiByte(platform::CP_ACP, text).value_or(std::string()));
  }
  return narrow;
}
