// Reading string values through a derived class's key.
#include "core/system/RegistryInterface.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Reads a text value in two queries, first for type and size, then for the bytes, between one
// OpenKey and one CloseKey of the derived class. ReadWideString builds on ReadString and converts
// its result. The output is assigned only once the read has succeeded.
RegistryInterface::~RegistryInterface() = default;

bool RegistryInterface::ReadString(const char* valueName, std::string& out) {
  const platform::HKEY key = OpenKey();
  if (key == nullptr) return false;
  uint32_t type = 0;
  uint32_t size = 0;
  if (platform::RegQueryValueExA(key, valueName, &type, nullptr, &size) !=
          platform::ERROR_SUCCESS ||
      type != platform::REG_SZ) {
    CloseKey(key);
    return false;
  }
  std::vector<uint8_t> buffer(size, 0);
  const platform::LSTATUS status =
      platform::RegQueryValueExA(key, valueName, &type, buffer.data(), &size);
  CloseKey(key);
  if (status != platform::ERROR_SUCCESS || type != platform::REG_SZ) return false;
  // The value may have grown or shrunk between the two queries; read only what arrived.
  std::string text(reinterpret_cast<const char*>(buffer.data()),
                   std::min<std::size_t>(size, buffer.size()));
  // Registry strings are usually stored with their terminator counted in the size, so it is cut
  // off here with anything behind it.
  const std::size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  out = std::move(text);
  return true;
}

bool RegistryInterface::ReadWideString(const char* valueName, std::u16string& out) {
  std::string narrow;
  if (!ReadString(valueName, narrow)) return false;
  // A failed conversion still returns true, with out empty.
  out = platform::MultiByteToWide(platform::CP_ACP, narrow).value_or(std::u16string());
  return true;
}
