// Which named features the engine offers its clients: the request of the engine's
// features-supported interface. The engine object forwards the method here.
#pragma once

#include <cstdint>

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "server/translation/EngineRequestContext.h"

namespace FeatureRequests {

// IFeaturesSupported::FeatureSupported: *supported is TRUE (1) for the features the engine has
// ("TMAs", "UDs", "AddWordToUDCommand", "AddSentencesToTMA",
// "DisableSpecificWordFromAlternateWord", "InflectOtherWordFromAlternateWord", in any mix of
// capitals) and FALSE (0) for any other name, a null or an empty one. E_INVALIDARG for a null
// result.
platform::HRESULT FeatureSupported(EngineRequestContext& engine, platform::BSTR featureName,
                                   int32_t* supported);

}  // namespace FeatureRequests
