// The program's start-up: the application object's InitInstance, run as
// the program runs it, with its main dialog ended as soon as it shows.
#include <cstdint>

#include <gtest/gtest.h>

#include "app/QuorbelApp.h"
#include "platform/ErrorMode.h"
#include "platform/Window.h"
#include "platform/testing/ModalSteps.h"

namespace {

// Set by whoever started the program: kept.
constexpr std::uint32_t kNoFaultBox = 0x0002;  // SEM_NOGPFAULTERRORBOX

TEST(StartUpTest, TheSystemsDriveAndFileBoxesAreTurnedOffAndWhatWasSetIsKept) {
  const std::uint32_t before = platform::SetErrorMode(kNoFaultBox);
  std::uint32_t whileShown = 0;
  bool shown = false;
  {
    CQuorbelApp app;
    int idle = 0;
    platform::testing::WhileModal endAtOnce([&] {
      CWnd* main = app.m_pMainWnd;
      if (!shown && main && main->m_hWnd) {
        shown = true;
        whileShown = platform::GetErrorMode();
        platform::PostMessageW(main->m_hWnd, platform::WM_COMMAND,
                               platform::MakeCommandWParam(platform::IDCANCEL, platform::BN_CLICKED), 0);
      }
      // A run that does not end gives up, rather than hanging the test.
      return ++idle < 500;
    });
    EXPECT_FALSE(app.InitInstance());
    app.m_pMainWnd = nullptr;  // the dialog was InitInstance's own
  }
  platform::SetErrorMode(before);

  ASSERT_TRUE(shown) << "the main dialog never showed";
  EXPECT_EQ(whileShown, kNoFaultBox | platform::SEM_FAILCRITICALERRORS | platform::SEM_NOOPENFILEERRORBOX);
}

}  // namespace
