// The local headers read ahead: the runs of one archive, and the threads of
// the scan that read them.
#include "archive/ZipReadAhead.h"

#include <algorithm>
#include <new>

#include "archive/ReaderShortage.h"
#include "archive/ZipFileWindow.h"
#include "archive/ZipFormat.h"
#include "platform/File.h"

using platform::ThreadLockHold;

namespace {

constexpr std::uint32_t kLeastRunBuffer = 4096;

ZipReadThreads*& TheCurrent() {
  static ZipReadThreads* current = nullptr;
  return current;
}

bool Finished(const ZipRead& read) {
  return read.state == ZipRead::State::kDone || read.state == ZipRead::State::kIdle;
}

}  // namespace

ZipReadThreads::ZipReadThreads() : previous_(TheCurrent()) { TheCurrent() = this; }

ZipReadThreads::~ZipReadThreads() {
  {
    const ThreadLockHold hold(lock_);
    ending_ = true;
    work_.WakeAll();
  }
  for (platform::Thread& thread : threads_) thread.Join();
  TheCurrent() = previous_;
}

ZipReadThreads* ZipReadThreads::Current() { return TheCurrent(); }

void ZipReadThreads::Run(void* self) { static_cast<ZipReadThreads*>(self)->Serve(); }

bool ZipReadThreads::Ask(ZipRead* read) {
  const ThreadLockHold hold(lock_);
  // Started once, for the rest of the scan: a thread costs more to start
  // under Wine than a read of a local disk takes.
  if (started_ == 0) {
    for (platform::Thread& thread : threads_) {
      if (thread.Start(&ZipReadThreads::Run, this)) ++started_;
    }
  }
  if (started_ == 0) return false;
  read->state = ZipRead::State::kAsked;
  read->awaited = false;
  read->next = nullptr;
  if (tail_) tail_->next = read;
  else head_ = read;
  tail_ = read;
  work_.WakeOne();
  return true;
}

bool ZipReadThreads::Wait(ZipRead* read, std::uint32_t milliseconds) {
  const ThreadLockHold hold(lock_);
  if (Finished(*read)) return true;
  if (milliseconds == 0) return false;
  read->awaited = true;
  while (!Finished(*read)) {
    if (!done_.Wait(lock_, milliseconds)) break;
  }
  read->awaited = false;
  return Finished(*read);
}

void ZipReadThreads::Cancel(ZipRead* read) {
  const ThreadLockHold hold(lock_);
  if (read->state == ZipRead::State::kAsked) {
    Unqueue(read);
    read->state = ZipRead::State::kIdle;
    return;
  }
  read->awaited = true;
  while (read->state == ZipRead::State::kReading) done_.Wait(lock_, platform::INFINITE);
  read->awaited = false;
}

void ZipReadThreads::Unqueue(ZipRead* read) {
  ZipRead* before = nullptr;
  for (ZipRead* at = head_; at; before = at, at = at->next) {
    if (at != read) continue;
    if (before) before->next = at->next;
    else head_ = at->next;
    if (tail_ == at) tail_ = before;
    at->next = nullptr;
    return;
  }
}

void ZipReadThreads::Serve() {
  lock_.Enter();
  for (;;) {
    while (!ending_ && !head_) work_.Wait(lock_, platform::INFINITE);
    if (!head_) break;
    ZipRead* read = head_;
    head_ = read->next;
    if (!head_) tail_ = nullptr;
    read->state = ZipRead::State::kReading;
    lock_.Leave();

    // The handle is open already: nothing is opened on this thread.
    std::uint32_t got = 0;
    const bool ok = platform::ReadFileAt(read->file, read->offset, read->bytes, read->size, &got);
    const std::uint32_t error = ok ? 0 : platform::GetLastError();

    lock_.Enter();
    read->got = got;
    read->ok = ok;
    read->error = error;
    read->state = ZipRead::State::kDone;
    bool wake = read->awaited;
    if (!ok) {
      // Nothing more of that archive is read until its analysis has seen
      // the failure and asks again.
      for (ZipRead* at = head_; at;) {
        ZipRead* next = at->next;
        if (at->owner == read->owner) {
          Unqueue(at);
          at->state = ZipRead::State::kIdle;
          wake = wake || at->awaited;
        }
        at = next;
      }
    }
    if (wake) done_.WakeAll();
  }
  lock_.Leave();
}

std::unique_ptr<unsigned char[]> ZipReadThreads::TakeBuffer(std::uint32_t size, std::uint32_t* capacity) {
  const ThreadLockHold hold(lock_);
  for (KeptBuffer& kept : kept_) {
    if (kept.bytes && kept.capacity >= size) {
      *capacity = kept.capacity;
      return std::move(kept.bytes);
    }
  }
  return nullptr;
}

void ZipReadThreads::KeepBuffer(std::unique_ptr<unsigned char[]> buffer, std::uint32_t capacity) {
  const ThreadLockHold hold(lock_);
  KeptBuffer* smallest = &kept_[0];
  for (KeptBuffer& kept : kept_) {
    if (!kept.bytes) {
      smallest = &kept;
      break;
    }
    if (kept.capacity < smallest->capacity) smallest = &kept;
  }
  if (smallest->bytes && smallest->capacity >= capacity) return;
  smallest->bytes = std::move(buffer);
  smallest->capacity = capacity;
}

bool LocalHeaderReads::Ahead() const { return threads_ && file_.slow(); }

LocalHeaderReads::~LocalHeaderReads() {
  Reset();
  if (!threads_) return;
  for (Run& run : runs_) {
    if (run.buffer) threads_->KeepBuffer(std::move(run.buffer), run.capacity);
  }
}

bool LocalHeaderReads::AskRun(Run& run) {
  const auto size = static_cast<std::uint32_t>(run.end - run.start);
  if (run.capacity < size && threads_) {
    std::uint32_t capacity = 0;
    std::unique_ptr<unsigned char[]> kept = threads_->TakeBuffer(size, &capacity);
    if (kept) {
      run.buffer = std::move(kept);
      run.capacity = capacity;
    }
  }
  if (run.capacity < size) {
    // Not less than a few pages: runs vary, and a buffer is taken once.
    const std::uint32_t capacity = std::max(size, kLeastRunBuffer);
    run.buffer.reset(new (std::nothrow) unsigned char[capacity]);
    run.capacity = run.buffer ? capacity : 0;
    if (!run.buffer) {
      NoteReaderShortage();
      return false;
    }
  }
  ZipRead& read = run.read;
  read.file = file_.handle();
  read.offset = run.start;
  read.size = size;
  read.bytes = run.buffer.get();
  read.owner = this;
  read.state = ZipRead::State::kIdle;
  run.asked = true;
  if (Ahead()) {
    // Before the first read of another thread on the handle.
    file_.Share();
    run.handed = threads_->Ask(&read);
    if (run.handed) return true;
  }
  // On a fast drive, or without threads: the run is read now, when it is needed.
  read.ok = file_.ReadDirect(read.offset, read.bytes, read.size, &read.got);
  read.error = read.ok ? 0 : platform::GetLastError();
  read.state = ZipRead::State::kDone;
  return true;
}

void LocalHeaderReads::Drop() {
  Run& run = At(0);
  if (run.asked && run.handed) threads_->Cancel(&run.read);
  run.asked = false;
  run.handed = false;
  head_ = (head_ + 1) % kRuns;
  --count_;
}

void LocalHeaderReads::Reset() {
  while (count_ > 0) Drop();
  planning_ = false;
}

bool LocalHeaderReads::Queued(std::uint64_t header, std::uint32_t length) {
  for (int i = 0; i < count_; ++i) {
    if (At(i).asked && Contains(At(i), header, length)) return true;
  }
  return false;
}

void LocalHeaderReads::Plan() {
  // Read now, only the run needed now: nothing ahead of it.
  const int room = Ahead() ? kRuns : 1;
  if (count_ == room) return;
  Run* open = nullptr;
  int headersInOpen = 0;
  while (planning_) {
    if (nextIndex_ >= entryCount_) {
      planning_ = false;
      break;
    }
    // Only what the windows hold already: planning never reads the
    // directory itself, nor moves the windows that minizip reads it through.
    unsigned char record[kCentralRecordBytes];
    if (!file_.Peek(nextRecord_, record, sizeof record)) {
      // The directory beyond is not in memory yet. A run of headers close
      // together takes the rest of its span: the next headers most likely
      // lie there, and it is read in the same time.
      if (open && headersInOpen > 1 && nextRecord_ > open->start) {
        open->end = std::max(open->end, std::min(open->start + kRunBytes, nextRecord_));
      }
      break;
    }
    const std::uint32_t offset = Get32(record + 42);
    if (Get32(record) != kCentralSignature || offset == kNoValue32) {
      // Damage, or a zip64 offset: minizip tells what follows.
      planning_ = false;
      break;
    }
    const std::uint32_t fields = Get16(record + 28) + Get16(record + 30);
    const std::uint64_t header = offset + before_;
    const std::uint32_t length = kLocalHeaderBytes + fields + slack_;
    if (!file_.Holds(header, kLocalHeaderBytes + fields) && !Queued(header, kLocalHeaderBytes + fields)) {
      const std::uint64_t end = header + length;
      if (open && header >= open->start && std::max(open->end, end) - open->start <= kRunBytes) {
        open->end = std::max(open->end, end);
        ++headersInOpen;
      } else {
        if (open && !AskRun(*open)) {
          --count_;
          planning_ = false;
          return;
        }
        open = nullptr;
        if (count_ == room) break;
        open = &At(count_++);
        open->start = header;
        open->end = end;
        headersInOpen = 1;
      }
    }
    nextRecord_ += kCentralRecordBytes + fields + Get16(record + 32);
    ++nextIndex_;
  }
  if (open && !AskRun(*open)) {
    --count_;
    planning_ = false;
  }
}

LocalHeaderReads::Fetched LocalHeaderReads::Fetch(const Entry& entry, std::uint32_t waitMilliseconds,
                                                  const unsigned char** bytes, std::uint32_t* got) {
  // The runs before this entry's are done with.
  while (count_ > 0 && !Contains(At(0), entry.header, entry.length)) Drop();
  if (count_ == 0) {
    planning_ = true;
    nextIndex_ = entry.index;
    entryCount_ = entry.count;
    nextRecord_ = entry.record;
    before_ = entry.before;
  }
  Plan();
  if (count_ == 0 || !Contains(At(0), entry.header, entry.length)) {
    Reset();
    return Fetched::kNone;
  }
  Run& run = At(0);
  if (run.handed) {
    if (!threads_->Wait(&run.read, waitMilliseconds)) return Fetched::kStillReading;
    // Taken back after a failure before it: read again, now that it is needed.
    if (run.read.state == ZipRead::State::kIdle) {
      if (!AskRun(run)) {
        Reset();
        return Fetched::kNone;
      }
      if (!threads_->Wait(&run.read, waitMilliseconds)) return Fetched::kStillReading;
    }
  }
  const std::uint64_t into = entry.header - run.start;
  const std::uint32_t have = run.read.got > into ? static_cast<std::uint32_t>(run.read.got - into) : 0;
  *bytes = run.buffer.get() + into;
  // All the run holds from there: a local extra field longer than the
  // central one may have come with it.
  *got = have;
  if (!run.read.ok) {
    file_.NoteFileFailure(run.read.error);
    // The next entry asks the file again, as it would have without reads ahead.
    *got = 0;
    Reset();
  }
  return Fetched::kBytes;
}
