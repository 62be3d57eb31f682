// A client's source object for tests: plain chunks through ITranslationSource, or sentences with
// part-of-speech settings through IPOSSettingTranslationSource, with failures injected per call.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "platform/HResult.h"
#include "server/translation/jobs/SafeArrayView.h"
#include "server/typelib/ITranslationSource.h"
#include "support/FakeDispatchObject.h"

// The Answers value decides which one of the two source interfaces a query finds. Both read
// methods draw on the same queue: each read takes the chunk at next_ and moves on, so the chunks
// come out in the order given.
class FakeClientSource final
    : public FakeDispatchObject<FakeClientSource, ITranslationSource, IPOSSettingTranslationSource> {
public:
  enum class Answers { Characters, Sentences, Neither };

  // One chunk per call, then empty chunks.
  struct Chunk {
    std::u16string text{};
    std::vector<uint32_t> starts{};  // settings: only sent through ReadSentence
    std::vector<uint32_t> lengths{};
    std::vector<std::u16string> names{};
    // A failing chunk still uses up its place: Next steps past it before the check, so the
    // following read gets the chunk after it.
    platform::HRESULT failure = platform::S_OK;  // answered instead of the chunk
  };

  explicit FakeClientSource(Answers answers, std::vector<Chunk> chunks = {})
      : answers_(answers), chunks_(std::move(chunks)) {}

  // Goes through ITranslationSource, the same base QueryInterface uses for IID_IUnknown, so the
  // object shows one identity pointer.
  platform::IUnknown* AsUnknown() { return static_cast<ITranslationSource*>(this); }

  // Clears the out pointer first, so a refused query leaves null; a granted one adds a reference
  // that the caller must release.
  platform::HRESULT QueryInterface(const platform::IID& iid, void** object) override {
    *object = nullptr;
    if (iid == platform::IID_IUnknown || iid == platform::IID_IDispatch) {
      *object = AsUnknown();
    } else if (iid == IID_ITranslationSource && answers_ == Answers::Characters) {
      *object = static_cast<ITranslationSource*>(this);
    } else if (iid == IID_IPOSSettingTranslationSource && answers_ == Answers::Sentences) {
      *object = static_cast<IPOSSettingTranslationSource*>(this);
    } else {
      return platform::E_NOINTERFACE;
    }
    AddRef();
    return platform::S_OK;
  }

  platform::HRESULT ReadCharacters(platform::BSTR* data) override {
    if (onRead) onRead();
    // Failed and past-the-end reads count too. The callback runs first, so inside it reads still
    // holds the number of earlier reads.
    ++reads;
    const Chunk chunk = Next();
    if (platform::FAILED(chunk.failure)) return chunk.failure;
    *data = platform::ScopedBstr(chunk.text).Release();
    return platform::S_OK;
  }

  platform::HRESULT ReadSentence(platform::BSTR* data, platform::VARIANT* starts,
                                 platform::VARIANT* lengths, platform::VARIANT* names) override {
    if (onRead) onRead();
    ++reads;
    const Chunk chunk = Next();
    if (platform::FAILED(chunk.failure)) return chunk.failure;
    *data = platform::ScopedBstr(chunk.text).Release();
    // One filled list is enough to send all three, so lists of unequal length reach the reader as
    // they are. With none filled, the three variants stay untouched.
    if (!chunk.starts.empty() || !chunk.lengths.empty() || !chunk.names.empty()) {
      BuildSafeArrayOfUI4(chunk.starts, starts);
      BuildSafeArrayOfUI4(chunk.lengths, lengths);
      BuildSafeArrayOfBSTR(chunk.names, names);
    }
    return platform::S_OK;
  }

  int reads = 0;
  std::function<void()> onRead;  // called at each read

private:
  ~FakeClientSource() = default;
  friend FakeDispatchObject;

  // Past the end this gives a default chunk, empty text with S_OK, and next_ stays at the queue's
  // size.
  Chunk Next() { return next_ < chunks_.size() ? chunks_[next_++] : Chunk{}; }

  Answers answers_;
  std::vector<Chunk> chunks_;
  std::size_t next_ = 0;
};

// A new source over the chunks, held by one reference.
inline platform::ComPtr<FakeClientSource> NewSource(FakeClientSource::Answers answers,
                                                    std::vector<FakeClientSource::Chunk> chunks) {
  return platform::ComPtr<FakeClientSource>::Adopt(new FakeClientSource(answers, std::move(chunks)));
}
