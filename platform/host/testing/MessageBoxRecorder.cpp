/*
 * Gives each test object its own view of one shared message box log. A recorder notes the log's
 * length when it is made and later returns the texts from that position on, so recorders may
 * overlap without clearing anything. Their positions and the owner of the single box handler are
 * kept in statics here, keyed by the recorder's address.
 */
#include "platform/testing/MessageBoxRecorder.h"

#include <algorithm>
#include <utility>

#include "platform/host-windows/HostWindows.h"

namespace platform::testing {
namespace {

// Where the log stood when each living recorder began.
std::vector<std::pair<const MessageBoxRecorder*, std::size_t>>& Starts() {
  static std::vector<std::pair<const MessageBoxRecorder*, std::size_t>> starts;
  return starts;
}

// The recorder whose look the host's boxes run; one at a time.
const MessageBoxRecorder*& LookOwner() {
  static const MessageBoxRecorder* owner = nullptr;
  return owner;
}

}  // namespace

MessageBoxRecorder::MessageBoxRecorder() { Starts().emplace_back(this, host::MessageBoxLog().size()); }

MessageBoxRecorder::~MessageBoxRecorder() {
  // Only the owner clears the handler; one set later by another recorder stays.
  if (LookOwner() == this) {
    host::SetMessageBoxHandler(nullptr);
    LookOwner() = nullptr;
  }
  auto& starts = Starts();
  starts.erase(std::remove_if(starts.begin(), starts.end(), [this](const auto& s) { return s.first == this; }),
               starts.end());
}

void MessageBoxRecorder::WhenShown(std::function<void()> look) {
  LookOwner() = this;
  host::SetMessageBoxHandler(std::move(look));
}

std::vector<std::u16string> MessageBoxRecorder::texts() const {
  // Starting at the log's end means a recorder without an entry returns no texts.
  std::size_t from = host::MessageBoxLog().size();
  for (const auto& start : Starts())
    if (start.first == this) from = start.second;
  std::vector<std::u16string> texts;
  const auto& log = host::MessageBoxLog();
  for (std::size_t i = from; i < log.size(); ++i) texts.push_back(log[i].text);
  return texts;
}

}  // namespace platform::testing
