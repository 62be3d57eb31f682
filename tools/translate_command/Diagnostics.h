// Where the translate command says what went wrong and how far it is: standard error, or for
// tests a record. Any thread may call it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

class Diagnostics {
public:
  virtual ~Diagnostics();
  // One message line (without the program name and line end).
  virtual void Message(const std::string& text) = 0;
  // The current progress, replacing the previous one.
  virtual void Progress(const std::string& text) = 0;
  // No progress is shown any more.
  virtual void EndProgress() = 0;
  // Whether progress can be shown in place (a terminal).
  virtual bool ShowsProgressInPlace() const = 0;
};

// Writes "translate: " and the message to standard error. On a terminal the progress is one line
// that each report rewrites and that a message first clears; elsewhere each report is a line.
class StandardErrorDiagnostics final : public Diagnostics {
public:
  StandardErrorDiagnostics();
  void Message(const std::string& text) override;
  void Progress(const std::string& text) override;
  void EndProgress() override;
  bool ShowsProgressInPlace() const override { return terminal_; }

private:
  void ClearProgressLine();

  std::mutex lock_;
  bool terminal_;
  bool progressShown_ = false;
};

// Keeps the messages and progress reports.
class RecordedDiagnostics final : public Diagnostics {
public:
  void Message(const std::string& text) override;
  void Progress(const std::string& text) override;
  void EndProgress() override {}
  bool ShowsProgressInPlace() const override { return false; }

  std::vector<std::string> Messages() const;
  std::vector<std::string> ProgressReports() const;

private:
  mutable std::mutex lock_;
  std::vector<std::string> messages_;
  std::vector<std::string> progress_;
};
