// What a request needs of the engine object that received it. The engine object implements it;
// the request code (translation, alternates, sentence ends, features, part-of-speech settings)
// only sees this, so each request can be tested without a whole engine.
#pragma once

#include "platform/Com.h"
#include "platform/ComPtr.h"

class EngineRequestContext {
public:
  virtual ~EngineRequestContext() = default;

  // Creates and keeps the default preferences when the engine holds none; a failure leaves the
  // engine without preferences and reports nothing.
  virtual void EnsurePreferences(platform::IDispatch* errorInterface) = 0;

  // The engine's preferences object (one more reference), or null when it has none.
  virtual platform::ComPtr<platform::IDispatch> Preferences() = 0;

  // The client's default error interface (one more reference), or null.
  virtual platform::ComPtr<platform::IDispatch> ErrorInterface() = 0;
};
