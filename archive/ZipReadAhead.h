#pragma once
// Reads of the local headers asked for ahead. Once an archive's central
// directory is in memory, every local header's place is known before any is
// read: the headers that no window holds are read in runs (neighbours that
// lie within one window's span come in one read, each header with its name
// and extra field as the central record gives their lengths), several runs
// at once on a few threads that only fill buffers, while the analysis takes
// them in order on its own thread.
#include <cstdint>
#include <memory>

#include "platform/Handle.h"
#include "platform/Threads.h"

class ZipFileWindow;

// One positioned read handed to the threads.
struct ZipRead {
  enum class State { kIdle, kAsked, kReading, kDone };
  platform::Handle file = nullptr;
  std::uint64_t offset = 0;
  std::uint32_t size = 0;
  unsigned char* bytes = nullptr;
  // Whose read it is: a failed read takes back the owner's reads still asked.
  const void* owner = nullptr;
  // The threads' answer, valid once kDone.
  std::uint32_t got = 0;
  std::uint32_t error = 0;
  bool ok = false;
  State state = State::kIdle;
  // Whether the analysis waits for this one: only its end wakes it.
  bool awaited = false;
  ZipRead* next = nullptr;
};

// The threads of one scan, started at the first read asked of them and
// ended with the owner. While one lives, the archives opened read their
// local headers ahead on it; without one, each run is read when it is needed.
class ZipReadThreads {
 public:
  static constexpr int kThreads = 8;

  ZipReadThreads();
  // Every read asked of them has been taken back or is done by then: the
  // archives that asked are closed first.
  ~ZipReadThreads();
  ZipReadThreads(const ZipReadThreads&) = delete;
  ZipReadThreads& operator=(const ZipReadThreads&) = delete;

  // The latest one alive, or none.
  static ZipReadThreads* Current();

  // Queues the read; false when no thread could be started for it (it is
  // then the caller's to make).
  bool Ask(ZipRead* read);
  // Whether the read is done, waiting at most `milliseconds` (INFINITE: as
  // long as it takes). A read that a failure before it took back is kIdle
  // again: not read.
  bool Wait(ZipRead* read, std::uint32_t milliseconds);
  // Takes back a read not yet begun, or waits for the end of one being
  // read: after it the read's buffer is the caller's again.
  void Cancel(ZipRead* read);

  // The runs' buffers outlive their archive here, for the next one: taking
  // and freeing them for each archive costs more than its reads on a fast
  // drive. A kept buffer of at least `size` bytes, or none.
  std::unique_ptr<unsigned char[]> TakeBuffer(std::uint32_t size, std::uint32_t* capacity);
  void KeepBuffer(std::unique_ptr<unsigned char[]> buffer, std::uint32_t capacity);

 private:
  struct KeptBuffer {
    std::unique_ptr<unsigned char[]> bytes;
    std::uint32_t capacity = 0;
  };
  static void Run(void* self);
  void Serve();
  void Unqueue(ZipRead* read);

  platform::ThreadLock lock_;
  platform::ThreadCondition work_;
  platform::ThreadCondition done_;
  platform::Thread threads_[kThreads];
  int started_ = 0;
  bool ending_ = false;
  ZipRead* head_ = nullptr;
  ZipRead* tail_ = nullptr;
  KeptBuffer kept_[kThreads];
  ZipReadThreads* previous_;
};

// The local headers of one archive, in directory order: read ahead on the
// threads once a read of its file has shown a slow drive, else each run
// when it is needed.
class LocalHeaderReads {
 public:
  static constexpr int kRuns = ZipReadThreads::kThreads;
  static constexpr std::uint32_t kRunBytes = 64 * 1024;

  explicit LocalHeaderReads(ZipFileWindow& file) : file_(file), threads_(ZipReadThreads::Current()) {}
  // Nothing is left asked or in flight.
  ~LocalHeaderReads();
  LocalHeaderReads(const LocalHeaderReads&) = delete;
  LocalHeaderReads& operator=(const LocalHeaderReads&) = delete;

  // Where entry `index` stands: its central record at `record` in the file,
  // its local header at `header`, `before` bytes of data before the archive,
  // and `count` entries in all.
  struct Entry {
    std::int64_t index;
    std::int64_t count;
    std::uint64_t record;
    std::uint64_t before;
    std::uint64_t header;
    std::uint32_t length;
  };
  enum class Fetched {
    kBytes,         // *bytes holds *got bytes from the header on: `length` or more, fewer at the end of the file
    kStillReading,  // not within the wait: ask again
    kNone,          // not read ahead here (no memory, or a record only minizip reads)
  };
  // The entry's header with its name and extra field, `length` bytes.
  Fetched Fetch(const Entry& entry, std::uint32_t waitMilliseconds, const unsigned char** bytes,
                std::uint32_t* got);
  // A local extra field longer than its central one: later runs take that
  // much more per header, so that the rest needs no read of its own.
  void NoteLongerLocalExtra(std::uint32_t more) {
    if (more > slack_) slack_ = more;
  }
  // Every run taken back; nothing planned.
  void Reset();

 private:
  struct Run {
    ZipRead read;
    std::unique_ptr<unsigned char[]> buffer;
    std::uint32_t capacity = 0;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    bool asked = false;
    // Whether the threads have it, rather than this thread having read it.
    bool handed = false;
  };
  Run& At(int i) { return runs_[(head_ + i) % kRuns]; }
  // Whether runs are read ahead on the threads, or each when it is needed.
  bool Ahead() const;
  bool Contains(const Run& run, std::uint64_t header, std::uint32_t length) const {
    return header >= run.start && header + length <= run.end;
  }
  // Whether a run asked already holds those bytes.
  bool Queued(std::uint64_t header, std::uint32_t length);
  void Plan();
  bool AskRun(Run& run);
  void Drop();

  ZipFileWindow& file_;
  ZipReadThreads* threads_;
  Run runs_[kRuns];
  int head_ = 0;
  int count_ = 0;
  // The next central record to plan from, while planning goes on.
  bool planning_ = false;
  std::int64_t nextIndex_ = 0;
  std::int64_t entryCount_ = 0;
  std::uint64_t nextRecord_ = 0;
  std::uint64_t before_ = 0;
  std::uint32_t slack_ = 0;
};
