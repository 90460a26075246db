#pragma once
// What a scan needs of the window it runs under: its four progress texts
// shown, and the messages waiting for it taken, so that OK and the close box
// are answered during the walk. The dialog is one; a test's recorder another.

// The four texts, as the dialog has a control for each.
enum class ProgressText { kTotalFiles, kFolder, kScannedFile, kZipCount };

class ScanView {
 public:
  virtual void ShowProgress(ProgressText which, const char16_t* text) = 0;
  // Takes one message waiting for the window and hands it on as it is;
  // false when none was waiting, or a quit request ended the look.
  virtual bool TakeWaitingMessage() = 0;

 protected:
  ~ScanView() = default;
};
