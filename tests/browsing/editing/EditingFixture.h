// A browsing manager over preferences that list the built-in system dictionary and one empty user
// dictionary, with helpers that fill editable entries made by the manager.
#pragma once

#include "browsing/DictionaryBrowsingManager.h"
#include "browsing/EntryFieldReaders.h"
#include "browsing/lookup/RunningSearches.h"

#include "../RecordingLookupCallback.h"

#include "support/DictionarySetFiles.h"
#include "support/FakePreferences.h"
#include "support/RecordingTranslationError.h"

#include "platform/HResult.h"
#include "server/IUDValidationErrorDetails.h"
#include "userdict/com/IUDFile.h"
#include "userdict/com/UDFileEJROT.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// Gives the editing tests a dictionary browsing manager that runs on fake preferences, with
// helpers to build entries, look words up and read error reports. The constructor creates two user
// dictionary files, lists them in the preferences and only then creates the manager from those
// preferences. A test describes an entry in EntryFields, MakeEntry turns that into an entry object
// obtained from the manager, and LookUp finds stored entries again through the same manager.
// EntryCount goes past the manager and opens the dictionary file itself, which gives a second view
// of what was stored.
inline constexpr char16_t kSystemDictionaryName[] = u"builtin://Quenbrook E to S Dictionary.sdes";

// The fields a test sets on a new entry; empty ones are left alone.
struct EntryFields {
  // Used for both sides of the entry: MakeEntry writes this one text as the source and as the
  // translation part of speech.
  std::u16string pos;
  std::u16string subPOS;
  std::map<std::u16string, std::u16string> source;
  std::map<std::u16string, std::u16string> translation;
  std::u16string translationGender;
  std::map<std::u16string, std::vector<std::u16string>> slots;
  std::map<std::u16string, float> learning;
  bool preferred = false;
};

class EditingFixture : public ::testing::Test {
protected:
  EditingFixture() {
    userPath_ = files_.CreateUserDictionary("User.qbues");
    freshPath_ = files_.CreateUserDictionary("Fresh.qbues");
    preferences_->values[u"Dictionary_0"] = u"C:\\program\\Any.sdes";
    preferences_->values[u"Dictionary_1"] = platform::Utf8ToUtf16(userPath_);
    preferences_->values[u"Dictionary_2"] = platform::Utf8ToUtf16(freshPath_);
    preferences_->nameQueryAnswer = 1;
    // GoogleTest's ASSERT macros cannot be used in a constructor, so a failure here is only
    // recorded and the test body still runs, with whatever manager_ then holds.
    EXPECT_EQ(CreateDictionaryBrowsingManager(
                  static_cast<ITranslationPreferences2*>(preferences_.Get()), manager_.Receive()),
              platform::S_OK);
  }

  std::u16string UserName() const { return platform::Utf8ToUtf16("file:///" + userPath_); }
  std::u16string FreshName() const { return platform::Utf8ToUtf16("file:///" + freshPath_); }

  // The lookup results of the word (exact source match) that come from the named dictionary.
  std::vector<platform::ComPtr<platform::IDispatch>> LookUp(const char16_t* word,
                                                            const std::u16string& dictionary) {
    const auto lookup =
        As<IDictionaryBrowsing_Lookup>(manager_.Get(), IID_IDictionaryBrowsing_Lookup);
    const platform::ComPtr<RecordingLookupCallback> callback =
        platform::ComPtr<RecordingLookupCallback>::Adopt(new RecordingLookupCallback);
    EXPECT_EQ(lookup->Lookup(platform::ScopedBstr(word).Get(),
                             platform::ScopedBstr(u"SourceText").Get(),
                             platform::ScopedBstr(u"ExactMatch").Get(),
                             platform::ScopedBstr(u"AnyPOS").Get(), callback.Get()),
              platform::S_OK);
    // The callback collects results while the search runs. Waiting for the one end call and then
    // for RunningSearches to be empty means Calls() is read only after the searching is over.
    EXPECT_TRUE(callback->WaitForEnds(1));
    RunningSearches::Instance().WaitUntilNone();
    std::vector<platform::ComPtr<platform::IDispatch>> found;
    for (const auto& call : callback->Calls()) {
      platform::ComPtr<IDictionaryLookupResultEntry> entry;
      if (!call) continue;
      platform::QueryInterfaceInto(call.Get(), IID_IDictionaryLookupResultEntry, entry);
      platform::ScopedBstr name;
      // The search is not limited to one dictionary, so results are sorted out here by the name
      // each one reports. Null calls, and objects that are no lookup result entry or give no name,
      // are dropped without failing the test.
      if (entry && entry->get_dictionaryName(name.Receive()) == platform::S_OK &&
          platform::BstrToString(name.Get()) == dictionary) {
        found.push_back(call);
      }
    }
    return found;
  }

  template <class Interface>
  platform::ComPtr<Interface> As(platform::IUnknown* object, const platform::IID& iid) {
    // Callers in this fixture use the result at once and without a null check, so ask only for
    // interfaces the object is known to offer. Details is the place that handles a missing one.
    platform::ComPtr<Interface> result;
    platform::QueryInterfaceInto(object, iid, result);
    return result;
  }

  platform::ComPtr<IDictionaryBrowsing_UDEditing> Editing() {
    return As<IDictionaryBrowsing_UDEditing>(manager_.Get(), IID_IDictionaryBrowsing_UDEditing);
  }

  platform::ComPtr<platform::IDispatch> MakeEntry(const EntryFields& fields) {
    platform::ComPtr<platform::IDispatch> entry;
    // EXPECT rather than ASSERT, because GoogleTest allows ASSERT only in functions returning
    // void.
    EXPECT_EQ(Editing()->NewEntry(entry.Receive()), platform::S_OK);
    const auto editable =
        As<IDictionaryLookupResultEntry_UDEntry>(entry.Get(), IID_IDictionaryLookupResultEntry_UDEntry);
    using E = IDictionaryLookupResultEntry_UDEntry;
    if (!fields.pos.empty()) {
      SetUDEntryText(editable.Get(), &E::put_SourcePartOfSpeech, fields.pos);
      SetUDEntryText(editable.Get(), &E::put_TranslationPartOfSpeech, fields.pos);
    }
    // The sub part of speech is set on the source side alone; EntryFields has no counterpart for
    // the translation.
    if (!fields.subPOS.empty()) SetUDEntryText(editable.Get(), &E::put_SourceSubPartOfSpeech, fields.subPOS);
    for (const auto& [name, text] : fields.source) {
      SetUDEntryText(editable.Get(), &E::put_SourceInflection, name, text);
    }
    for (const auto& [name, text] : fields.translation) {
      SetUDEntryText(editable.Get(), &E::put_TranslationInflection, name, text);
    }
    if (!fields.translationGender.empty()) {
      SetUDEntryText(editable.Get(), &E::put_TranslationGender, fields.translationGender);
    }
    for (const auto& [name, atoms] : fields.slots) SetUDEntrySemanticSlot(editable.Get(), name, atoms);
    const auto learning = As<IDictionaryLookupResultEntry_LearningData>(
        entry.Get(), IID_IDictionaryLookupResultEntry_LearningData);
    for (const auto& [name, weight] : fields.learning) {
      const platform::ScopedBstr text(name);
      EXPECT_EQ(learning->put_LearningCount(text.Get(), weight), platform::S_OK);
    }
    // A false flag is not written at all, so the entry keeps the mark it was created with.
    if (fields.preferred) SetUDEntryPreferredPOS(editable.Get(), true);
    return entry;
  }

  // A noun with its gender filled in. The gender matters: the import tests show that a noun
  // without one is reported and not saved.
  static EntryFields House() {
    EntryFields fields;
    fields.pos = u"Noun";
    fields.source = {{u"Singular", u"house"}, {u"Plural", u"houses"}};
    fields.translation = {{u"Singular", u"casa"}, {u"Plural", u"casas"}};
    fields.translationGender = u"Feminine";
    return fields;
  }

  int32_t EntryCount() {
    // Starts at a value no count can have, so a failed read cannot pass for an empty dictionary.
    int32_t count = -1;
    const platform::ComPtr<IUDFile> file = OpenUserDictionaryFile(platform::Utf8ToUtf16(userPath_), 1);
    EXPECT_EQ(file->get_EntryCount(&count), platform::S_OK);
    return count;
  }

  static platform::ComPtr<IUDValidationErrorDetails> Details(
      const RecordingTranslationError::Report& report) {
    // Reads the first argument without a size check, so the report must carry at least one. Any
    // other variant type or a null pointer gives a null result.
    const platform::VARIANT& argument = *report.arguments[0].Get();
    platform::ComPtr<IUDValidationErrorDetails> details;
    if (argument.vt == platform::VT_DISPATCH && argument.pdispVal != nullptr) {
      platform::QueryInterfaceInto(argument.pdispVal, IID_IUDValidationErrorDetails, details);
    }
    return details;
  }

  static int32_t FieldCode(const RecordingTranslationError::Report& report) {
    // Stays at -99 when the report carries no details object, which sets that case apart from a
    // field code that was read.
    int32_t field = -99;
    const auto details = Details(report);
    if (details) details->get_FieldCode(&field);
    return field;
  }

  DictionarySetFiles files_;
  std::string userPath_;
  std::string freshPath_;
  platform::ComPtr<FakePreferences> preferences_{
      platform::ComPtr<FakePreferences>::Adopt(new FakePreferences(FakePreferences::Answers::Both))};
  // Declared last and therefore destroyed first: the manager lets go of its dictionaries and
  // preferences before the fake preferences and the files are taken down.
  platform::ComPtr<platform::IDispatch> manager_;
};
