// Opening the dictionaries that a preferences object names (Dictionary_0, Dictionary_1, ...):
// each by its file suffix, user dictionaries numbered in order, learning attached when on.
#pragma once

#include "core/model/Dictionary_EX.h"
#include "platform/Com.h"
#include "server/PreferencesDictionarySet.h"

#include <cstdint>
#include <string>

// The name under which the system dictionary is registered, after "builtin://", and its file in
// the program's directory.
inline constexpr const char* kSystemDictionaryFileName = "Quenbrook E to S Dictionary.sdes";

// User dictionaries of one opening are numbered from this value plus one.
inline constexpr uint16_t kFirstUserDictionaryCounter = 10000;

// Fills set.dictionaries from the preferences (every locator, in order) and registers each
// dictionary's canonical name and number once. A locator with the system suffix stands for the
// system dictionary of the program's directory, registered as "builtin://" and its file name;
// any other as "file:///" and its path. Learning ("UseLearning" not 0) needs a full-path
// "LearningDirectory": absolute, without "." or ".." components. Throws the dictionary-set exceptions (a missing system dictionary only
// when set.allowNoSystemDictionary is clear), FileException naming the path of a dictionary that
// cannot be opened, and the HRESULTs (int32_t) of failing preference reads. Warnings go to the
// error object, which may be null. The set's pending list is emptied; the opened flag is the
// caller's.
void OpenDictionaries(PreferencesDictionarySet& set, platform::IUnknown* preferences,
                      platform::IDispatch* errorInterface);

// Makes OpenDictionaries and OpenDictionaryBySuffix the openers that decoding and validation of
// preferences use where no other is installed. Idempotent.
void UseDictionarySetOpeners();

// Opens one dictionary by the extension of path (in any letter case): ".qbues" a user dictionary
// (numbered ++counter, statistics on when there is a learning directory), ".sdes" and ".tdes" a
// compiled dictionary (its learning weights attached from the learning directory when there is
// one; a failure there is a warning of severity 2, code 16, and the dictionary is kept). Any other
// extension, a missing file and a user dictionary locked by another process throw FileException
// with the path. learningDirectory and errorInterface may be null.
Dictionary_EX OpenDictionaryBySuffix(const std::string& path, const char* learningDirectory,
                                     platform::IDispatch* errorInterface, uint16_t& counter);

// The system dictionary file of the program's directory, opened with a counter of its own; the
// learning directory (may be null) is narrowed with the system code page. Throws when it cannot
// be opened.
Dictionary_EX OpenDefaultSystemDictionary(const char16_t* learningDirectory = nullptr);

// Resolves shortcuts along the path and opens the result read-only. FileException (path, code 0)
// when that fails.
int OpenDictionaryFileDescriptor(const std::string& path);

// The name a locator's dictionary is registered under: "builtin://" and the system dictionary's
// file name for a locator with the system suffix (or one that already is a "builtin://" name),
// else "file:///" and the locator's path.
std::string RecordedDictionaryName(const std::string& locator);

// The text after a leading "file:///", else the text.
std::string StripFileUrlPrefix(const std::string& text);
// "file:///" followed by the path.
std::string AddFileUrlPrefix(const std::string& path);
// The part of the last path component ("/" or "\" separated) from its last ".", or empty.
std::string PathExtension(const std::string& path);
// The extension is ".sdes" in any letter case.
bool HasSystemDictionarySuffix(const std::string& path);
