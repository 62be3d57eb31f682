// Test support for alternate words: a program directory with a system and a technical dictionary
// compiled from small sources, a learning directory, a preferences object of this process that
// names both, and an engine context over it.
#pragma once

#include "support/DictionarySetFiles.h"
#include "support/RecordingTranslationError.h"
#include "support/TempDirectory.h"

#include "dictionary/compiled/CompiledDictionaryWriter.h"
#include "dictionary/source/DictionarySourceParser.h"
#include "platform/Bstr.h"
#include "platform/CodePage.h"
#include "platform/ComPtr.h"
#include "server/engine/DictionarySetFromPreferences.h"
#include "server/engine/LocalPreferences.h"
#include "server/engine/TranslationPreferences.h"
#include "server/translation/EngineRequestContext.h"
#include "server/translation/alternates/AlternateWords.h"
#include "server/typelib/IAlternateWordsInfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

// Public part-of-speech ids.
inline constexpr uint32_t kNounId = 211;
inline constexpr uint32_t kTransitiveVerbId = 451;
inline constexpr uint32_t kIntransitiveVerbId = 419;
inline constexpr uint32_t kAdjectiveId = 3;

// The system dictionary (number 1). "bank" has two noun senses with "banco" (one demoted), a
// hidden noun sense and a verb; "look" has a plain verb and two with particles; "banked" and
// "looked" are inflected forms; the noun "toy" is found as "toys" through a rebuilt entry; the
// article "the" has no high-level part of speech; "went" is a form of "go", which has two verbs
// that the tree rules conjugate.
inline constexpr char kAlternatesSystemSource[] = R"(
dictionary-number 1
entry bank
  pos N codes="SSSC1101110M0__"
    paraphrase key=11 pos=N
      dialect common code=NMS0
        form 0 banco
        form 2 bancos
    paraphrase key=12 pos=N
      dialect common code=NFS0
        form 0 orilla
        form 2 orillas
    paraphrase blocked key=14 pos=N
      dialect common code=NMS0
        form 0 banco
  pos N hidden
    paraphrase key=15 pos=N
      dialect common
        form 0 escondido
  pos VT01 id=bank_v
    paraphrase key=13 pos=V
      dialect common
        form 0 depositar
entry banked
  pos VT01 cf=bank_v
entry look
  pos VT01 id=look_v
    paraphrase key=21 pos=V
      dialect common
        form 0 mirar
  pos VT01 id=look_up codes="","up"
    paraphrase key=22 pos=V
      dialect common
        form 0 buscar
  pos VT01 codes="","after"
    paraphrase key=23 pos=V
      dialect common
        form 0 cuidar
entry looked
  pos VT01 cf=look_v
entry looked
  pos VT01 cf=look_up
entry empty
  pos ADJ
    paraphrase key=31 pos=A
      dialect common
        form 0 vacío
    paraphrase key=32 pos=A
entry toy
  pos N pvalues=100,200 codes="SSSC1101110M0__","000000000000000","________________________"
    paraphrase key=7 pos=N
      dialect common code=NMS0
        form 0 juguete
entry the
  pos ART
    paraphrase key=61
      dialect common
        form 0 el
entry go
  pos VI01 id=go_v
    paraphrase key=71 pos=V
      dialect common code=V_000000000000
        form 0 ir
    paraphrase key=72 pos=V
      dialect common code=V_000000000000
        form 0 marchar
entry went
  pos VI01 cf=go_v
entry name
  pos N
    paraphrase key=51 pos=N
      dialect common
        form 0 ñame
    paraphrase key=52 pos=N
      dialect common
        form 0 nombre
)";

// The technical dictionary (number 100): one more noun sense of "bank".
inline constexpr char kAlternatesTechnicalSource[] = R"(
dictionary-number 100
entry bank
  pos N codes="SSSC1101110M0__"
    paraphrase key=41 pos=N
      dialect common code=NFS0
        form 0 banca
)";

// Answers with the preferences object it is given; counts EnsurePreferences.
class AlternatesEngineContext final : public EngineRequestContext {
public:
  void EnsurePreferences(platform::IDispatch*) override { ++ensureCalls; }
  platform::ComPtr<platform::IDispatch> Preferences() override { return preferences; }
  platform::ComPtr<platform::IDispatch> ErrorInterface() override { return errorInterface; }

  platform::ComPtr<platform::IDispatch> preferences;
  platform::ComPtr<platform::IDispatch> errorInterface;
  int ensureCalls = 0;
};

class AlternateWordsFixture : public ::testing::Test {
protected:
  AlternateWordsFixture() {
    UseDictionarySetOpeners();
    WriteSource(files_.File(kSystemDictionaryFileName), kAlternatesSystemSource);
    technical_ = files_.File("Tech.tdes");
    WriteSource(technical_, kAlternatesTechnicalSource);
    preferences_ = NewPreferences(/*learning=*/true);
    engine_.preferences = preferences_;
  }

  static void WriteSource(const std::string& path, const char* source) {
    const std::vector<uint8_t> bytes =
        WriteCompiledDictionary(ParseDictionarySource(source, "fixture.src"));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  // A new preferences object that names the system and the technical dictionary; with learning,
  // their weights live in the fixture's learning directory.
  platform::ComPtr<platform::IDispatch> NewPreferences(bool learning) {
    platform::ComPtr<platform::IDispatch> object;
    EXPECT_EQ(TranslationPreferences::Create(object.Receive()), platform::S_OK);
    Put(object, u"Dictionary_0", u"builtin://" + platform::Utf8ToUtf16(kSystemDictionaryFileName));
    Put(object, u"Dictionary_1", platform::Utf8ToUtf16("file:///" + technical_));
    if (learning) {
      Put(object, u"UseLearning", u"1");
      Put(object, u"LearningDirectory", platform::Utf8ToUtf16(learning_.Path()));
    }
    return object;
  }

  static void Put(const platform::ComPtr<platform::IDispatch>& object, std::u16string_view tag,
                  std::u16string_view value) {
    platform::ComPtr<ITranslationPreferences2> preferences;
    ASSERT_EQ(platform::QueryInterfaceInto(object.Get(), IID_ITranslationPreferences2, preferences),
              platform::S_OK);
    const platform::ScopedBstr tagText(tag);
    const platform::ScopedBstr valueText(value);
    ASSERT_EQ(preferences->put_Preference(tagText.Get(), valueText.Get()), platform::S_OK);
  }

  // The generator run directly over the decoded preferences of the fixture's object.
  AlternateWords Generate(const std::string& word, uint32_t sourcePOS,
                          const std::string& target = "", uint16_t targetPOS = 0) {
    LocalPreferences local(preferences_.Get(), nullptr, false);
    return AlternateWords::Generate(word, sourcePOS, target, targetPOS, local.CopyDecorePrefs());
  }

  // "source>translation" per candidate, in list order.
  static std::vector<std::string> Listed(const AlternateWords& words) {
    std::vector<std::string> listed;
    for (const AlternateWordCandidate& candidate : words.candidates) {
      listed.push_back(candidate.sourceText + ">" + TranslationTextOf(candidate.paraphrase));
    }
    return listed;
  }

  DictionarySetFiles files_;
  TempDirectory learning_;
  std::string technical_;
  platform::ComPtr<platform::IDispatch> preferences_;
  AlternatesEngineContext engine_;
};
