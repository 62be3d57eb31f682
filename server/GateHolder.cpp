// Taking and giving back a job's share of the process-wide gate.
#include "server/GateHolder.h"

#include "core/records/SharedSettingsRecord.h"
#include "server/TranslationUsageGate.h"

GateHolder::GateHolder() { ProcessTranslationUsageGate().Acquire(); }

GateHolder::~GateHolder() {
  SharedSettingsRecord::Reset();
  ProcessTranslationUsageGate().Release();
}
