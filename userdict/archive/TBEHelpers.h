// The two objects through which an archive reports progress and asks its owner questions, and
// the process-wide instances that archives use when their owner gives none.
#pragma once

#include <cstdint>
#include <string>

class TBE_Archive;

// Progress of a long check or conversion: Begin once, Tick per step, End with Begin's token.
class TBE_BusyIndicator {
public:
  virtual ~TBE_BusyIndicator();
  virtual uint32_t Begin();
  virtual void End(uint32_t token);
  virtual void Tick();
};

// Questions an archive asks its owner. The only code asked is kDamageFound: the check found a
// damaged area; text1 and text2 are the numbers of records indexed so far and of records the
// header claims. An answer of 1 lets the check drop what lies behind the damage.
class TBEFile_Helper {
public:
  static constexpr int32_t kDamageFound = 5;

  virtual ~TBEFile_Helper();
  // Throws TBE_File::TBEFileNotOpenErrorException in this base class.
  virtual int32_t Ask(int32_t code, const char* text1, const char* text2, const char* text3,
                      const char* text4);
  virtual void Notify(int32_t code, const char* text1, const char* text2);
};

// Begin answers 0; End and Tick do nothing.
class KestromTBE_BusyIndicator : public TBE_BusyIndicator {};

class KestromTBEFile_Helper : public TBEFile_Helper {
public:
  // Answers 1 to every question.
  int32_t Ask(int32_t code, const char* text1, const char* text2, const char* text3,
              const char* text4) override;
  // CheckAndRepair(1) on the archive; a false result throws
  // TBE_Archive::TBEFileRebuildErrorException with fileName.
  void Rebuild(TBE_Archive& archive, const std::string& fileName);
};

// The process-wide helper objects, made on first use.
KestromTBE_BusyIndicator& ProcessBusyIndicator();
KestromTBEFile_Helper& ProcessFileHelper();
