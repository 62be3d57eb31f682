// The markup stages that the sentence-end search over HTML and SGML text puts in front of the
// English stages, made for one chain by the markup library.
#pragma once

#include <memory>
#include <string>

class CompoundTokenDatabase;
class Filter;
class MarkupTags;
class TokenTextStore;

// The stages and the tag table they share, owned together; the chain wires the stages (their
// upstream, allocator and text store) and must not outlive this object.
class MarkupSentenceStages {
 public:
  virtual ~MarkupSentenceStages();

  // The chain's tag table: empty until ReadScheme.
  virtual MarkupTags* Tags() = 0;

  // Cuts the source text into markup and text tokens.
  virtual Filter& SGMLTokenizer() = 0;
  // Replaces character references by their characters, recording the tokens each new token was
  // made from in the reference database.
  virtual Filter& HTMLRefSubstituter() = 0;
  // Brackets no-translate markup with "StopTranslating" and "StartTranslating".
  virtual Filter& HTMLNoTranslateFilter() = 0;
  // Collapses each bracketed run into one "NoTranslate" token, recording the run's tokens as its
  // components in the no-translate database.
  virtual Filter& NoTranslateFilter() = 0;
  // Ends sentences at markup that breaks a sentence.
  virtual Filter& HTMLSentenceEnder() = 0;

  // Reads the scheme that the locator names ("builtin://" and a name for a built-in scheme, any
  // other locator a file) into Tags(), reporting problems to the error interface the factory
  // was given.
  virtual void ReadScheme(const std::string& locator) = 0;
};

class MarkupStageFactory {
 public:
  virtual ~MarkupStageFactory();

  // texts is the chain's store, which the tag table reads; referenceComponents and
  // noTranslateComponents are the chain's two component databases. All three outlive the
  // result.
  virtual std::unique_ptr<MarkupSentenceStages> MakeSentenceEndStages(
      TokenTextStore* texts, CompoundTokenDatabase* referenceComponents,
      CompoundTokenDatabase* noTranslateComponents) = 0;
};
