// Default progress and question handling of archives.
#include "userdict/archive/TBEHelpers.h"

#include "userdict/archive/TBE_Archive.h"

// Gives archives a working default when their owner passes no helpers: progress calls do nothing,
// and each question gets the answer 1, which lets a check go on past damage. The plain helper
// throws from Ask instead.
TBE_BusyIndicator::~TBE_BusyIndicator() = default;
uint32_t TBE_BusyIndicator::Begin() { return 0; }
void TBE_BusyIndicator::End(uint32_t) {}
void TBE_BusyIndicator::Tick() {}

TBEFile_Helper::~TBEFile_Helper() = default;

int32_t TBEFile_Helper::Ask(int32_t, const char*, const char*, const char*, const char*) {
  throw TBE_File::TBEFileNotOpenErrorException();
}

void TBEFile_Helper::Notify(int32_t, const char*, const char*) {}

int32_t KestromTBEFile_Helper::Ask(int32_t, const char*, const char*, const char*, const char*) {
  return 1;
}

void KestromTBEFile_Helper::Rebuild(TBE_Archive& archive, const std::string& fileName) {
  // An older format leaves as the exception thrown inside this call; only a false result becomes
  // the rebuild error.
  if (!archive.CheckAndRepair(1)) throw TBE_Archive::TBEFileRebuildErrorException(fileName);
}

KestromTBE_BusyIndicator& ProcessBusyIndicator() {
  static KestromTBE_BusyIndicator indicator;
  return indicator;
}

KestromTBEFile_Helper& ProcessFileHelper() {
  static KestromTBEFile_Helper helper;
  return helper;
}
