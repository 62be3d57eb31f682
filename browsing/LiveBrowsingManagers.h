// The process-wide list of live browsing managers, in creation order. It holds no references.
#pragma once

#include "platform/ComPtr.h"

#include <vector>

class DictionaryBrowsingManager;

namespace LiveBrowsingManagers {

void Add(DictionaryBrowsingManager* manager);
// Removes the first occurrence; waits while another thread takes a snapshot.
void Remove(DictionaryBrowsingManager* manager);
// Every listed manager that is not already going away, each with a reference of its own.
std::vector<platform::ComPtr<DictionaryBrowsingManager>> Snapshot();

}  // namespace LiveBrowsingManagers
