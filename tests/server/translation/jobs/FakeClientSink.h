// A client's sink and progress objects for tests: they keep what they receive and answer with
// chosen HRESULTs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "platform/HResult.h"
#include "server/ISimpleTranslationProgress.h"
#include "server/translation/jobs/DictSourceArrays.h"
#include "server/typelib/ITranslationSink.h"
#include "support/FakeDispatchObject.h"

// Records what is written to it through either sink interface. The two flags choose which of them
// a query finds, so a test can pose as a client that supports one, both or neither.
class FakeClientSink final
    : public FakeDispatchObject<FakeClientSink, ITranslationSink, IFancyTranslationSink> {
public:
  FakeClientSink(bool plain, bool fancy) : plain_(plain), fancy_(fancy) {}

  // Both sink interfaces bring their own IUnknown base, so the cast names the one used as the
  // object's identity. QueryInterface hands out the same one.
  platform::IUnknown* AsUnknown() { return static_cast<ITranslationSink*>(this); }

  platform::HRESULT QueryInterface(const platform::IID& iid, void** object) override {
    *object = nullptr;
    if (iid == platform::IID_IUnknown || iid == platform::IID_IDispatch) {
      *object = AsUnknown();
    } else if (iid == IID_ITranslationSink && plain_) {
      *object = static_cast<ITranslationSink*>(this);
    } else if (iid == IID_IFancyTranslationSink && fancy_) {
      *object = static_cast<IFancyTranslationSink*>(this);
    } else {
      return platform::E_NOINTERFACE;
    }
    AddRef();
    return platform::S_OK;
  }

  // Null texts are counted separately so that a test can tell them from empty ones after the
  // conversion to a string.
  platform::HRESULT WriteCharacters(platform::BSTR data) override {
    // The callback runs before anything is recorded, so while it runs the lists hold only the
    // earlier writes.
    if (onWrite) onWrite();
    nullTexts += data == nullptr ? 1 : 0;
    plainTexts.push_back(platform::BstrToString(data));
    return answer;
  }

  struct FancySentence {
    std::u16string translation;
    uint32_t sourceLength = 0;
    // Rebuilt from the unpacked records and not copied from the arrays, so words that name no
    // record are missing here.
    DictSourceLists lists;
    std::vector<DictSourceRecord> records;
  };

  platform::HRESULT FancyWriteCharacters(
      platform::VARIANT dictID, platform::VARIANT dictWordLen, platform::VARIANT srcStart,
      platform::VARIANT srcLength, platform::VARIANT srcPOS, platform::VARIANT srcWhich,
      platform::VARIANT trgStart, platform::VARIANT trgLength, platform::VARIANT trgPOS,
      platform::VARIANT trgWhich, uint32_t srcSentenceLength,
      platform::BSTR translation) override {
    if (onWrite) onWrite();
    FancySentence sentence;
    sentence.translation = platform::BstrToString(translation);
    sentence.sourceLength = srcSentenceLength;
    // The order must match the one the arrays are packed in. Mismatched arrays make this throw an
    // HRESULT, and the sentence is then not recorded.
    UnpackDictSourceArrays(sentence.records, {&dictID, &dictWordLen, &srcStart, &srcLength,
                                              &srcPOS, &srcWhich, &trgStart, &trgLength, &trgPOS,
                                              &trgWhich});
    sentence.lists = DictSourceToArrays(sentence.records);
    fancy.push_back(std::move(sentence));
    return answer;
  }

  std::vector<std::u16string> plainTexts;
  std::vector<FancySentence> fancy;
  int nullTexts = 0;
  // Returned by both write methods after the text has been recorded, so a write answered with a
  // failure still appears in the lists.
  platform::HRESULT answer = platform::S_OK;
  std::function<void()> onWrite;  // called at each write, plain or rich

private:
  // The destructor is private and the base is a friend, so the object goes away through its
  // reference count and cannot be placed on the stack.
  ~FakeClientSink() = default;
  friend FakeDispatchObject;

  bool plain_;
  bool fancy_;
};

class FakeProgress final : public FakeDispatchObject<FakeProgress, ISimpleTranslationProgress> {
public:
  explicit FakeProgress(float frequency) : frequency_(frequency) {}

  platform::HRESULT QueryInterface(const platform::IID& iid, void** object) override {
    *object = nullptr;
    // The flag withdraws only the progress interface. IUnknown and IDispatch are still answered,
    // as by a client object that does not report progress.
    if (iid != platform::IID_IUnknown && iid != platform::IID_IDispatch &&
        !(iid == IID_ISimpleTranslationProgress && answersInterface)) {
      return platform::E_NOINTERFACE;
    }
    *object = static_cast<ISimpleTranslationProgress*>(this);
    AddRef();
    return platform::S_OK;
  }
  platform::HRESULT get_NotificationFrequency(float* value) override {
    *value = frequency_;
    // The value is written even when the chosen answer is a failure, so a caller has to look at
    // the HRESULT before using it.
    return frequencyAnswer;
  }
  platform::HRESULT NoteBytesProcessed(int32_t characters) override {
    if (onNote) onNote();
    notes.push_back(characters);
    // Takes the next prepared answer and removes it. With a single E_FAIL prepared, the first note
    // fails and later ones give S_OK; the failed note is recorded as well.
    const platform::HRESULT result = noteAnswers.empty() ? platform::S_OK : noteAnswers.front();
    if (!noteAnswers.empty()) noteAnswers.erase(noteAnswers.begin());
    return result;
  }
  platform::HRESULT Done(int32_t) override { return platform::S_OK; }

  bool answersInterface = true;
  platform::HRESULT frequencyAnswer = platform::S_OK;
  std::vector<platform::HRESULT> noteAnswers;  // answered in turn, then S_OK
  std::vector<int32_t> notes;
  std::function<void()> onNote;  // called at each note

private:
  ~FakeProgress() = default;
  friend FakeDispatchObject;

  float frequency_;
};

// A new sink answering the plain and the rich interface as asked, held by one reference.
inline platform::ComPtr<FakeClientSink> NewSink(bool plain, bool fancy) {
  // Adopt takes over the reference the object is created with instead of adding one, so the sink
  // is destroyed when the last ComPtr lets go.
  return platform::ComPtr<FakeClientSink>::Adopt(new FakeClientSink(plain, fancy));
}
