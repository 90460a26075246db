#pragma once
// Files: create, open, read, write, seek, delete; the temporary folder and
// file attributes. Paths are UTF-16 with drive letters and backslashes.
#include <cstdint>

#include "platform/Handle.h"
#include "platform/LinkName.h"

namespace platform {

constexpr std::uint32_t GENERIC_READ = 0x80000000u;
constexpr std::uint32_t GENERIC_WRITE = 0x40000000u;

constexpr std::uint32_t FILE_SHARE_READ = 0x1;
constexpr std::uint32_t FILE_SHARE_WRITE = 0x2;
constexpr std::uint32_t FILE_SHARE_DELETE = 0x4;

constexpr std::uint32_t CREATE_NEW = 1;
constexpr std::uint32_t CREATE_ALWAYS = 2;
constexpr std::uint32_t OPEN_EXISTING = 3;
constexpr std::uint32_t OPEN_ALWAYS = 4;

constexpr std::uint32_t FILE_ATTRIBUTE_READONLY = 0x1;
constexpr std::uint32_t FILE_ATTRIBUTE_HIDDEN = 0x2;
constexpr std::uint32_t FILE_ATTRIBUTE_SYSTEM = 0x4;
constexpr std::uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr std::uint32_t FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr std::uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr std::uint32_t FILE_ATTRIBUTE_REPARSE_POINT = 0x400;
// A file whose bytes are not on the drive (in the cloud, or on storage the
// system brings back): opening or reading it fetches all of it.
constexpr std::uint32_t FILE_ATTRIBUTE_OFFLINE = 0x1000;
constexpr std::uint32_t FILE_ATTRIBUTE_RECALL_ON_OPEN = 0x40000;
constexpr std::uint32_t FILE_ATTRIBUTE_RECALL_ON_DATA_ACCESS = 0x400000;
constexpr std::uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
// With the attributes of CreateFileW: a folder may be opened (for its identity).
constexpr std::uint32_t FILE_FLAG_BACKUP_SEMANTICS = 0x02000000u;

constexpr std::uint32_t ERROR_SUCCESS = 0;
constexpr std::uint32_t ERROR_FILE_NOT_FOUND = 2;
constexpr std::uint32_t ERROR_PATH_NOT_FOUND = 3;
constexpr std::uint32_t ERROR_ACCESS_DENIED = 5;
// What Wine gives for EIO, and the host layer too.
constexpr std::uint32_t ERROR_NOT_READY = 21;
constexpr std::uint32_t ERROR_SHARING_VIOLATION = 32;
constexpr std::uint32_t ERROR_DISK_FULL = 112;
constexpr std::uint32_t ERROR_ALREADY_EXISTS = 183;
// A drive or its connection that fails to read (beside ERROR_NOT_READY).
constexpr std::uint32_t ERROR_CRC = 23;
constexpr std::uint32_t ERROR_SEEK = 25;
constexpr std::uint32_t ERROR_SECTOR_NOT_FOUND = 27;
constexpr std::uint32_t ERROR_READ_FAULT = 30;
constexpr std::uint32_t ERROR_DEV_NOT_EXIST = 55;
constexpr std::uint32_t ERROR_BAD_NET_RESP = 58;
constexpr std::uint32_t ERROR_UNEXP_NET_ERR = 59;
constexpr std::uint32_t ERROR_NETNAME_DELETED = 64;
constexpr std::uint32_t ERROR_SEM_TIMEOUT = 121;
constexpr std::uint32_t ERROR_MEDIA_CHANGED = 1110;
constexpr std::uint32_t ERROR_NO_MEDIA_IN_DRIVE = 1112;
constexpr std::uint32_t ERROR_IO_DEVICE = 1117;
constexpr std::uint32_t ERROR_DISK_OPERATION_FAILED = 1127;
constexpr std::uint32_t ERROR_DEVICE_NOT_CONNECTED = 1167;
constexpr std::uint32_t ERROR_DEVICE_REMOVED = 1617;

// Positioning origins of SetFilePointerEx.
constexpr std::uint32_t FILE_BEGIN = 0;
constexpr std::uint32_t FILE_CURRENT = 1;
constexpr std::uint32_t FILE_END = 2;

constexpr int MAX_PATH = 260;

// The calls marked with a link name are the ones the test programs stand in
// for (platform/testing/FileServicesDouble.cpp, and on host the memory file).
// No security attributes and no template file: this system never passes any.
Handle CreateFileW(const char16_t* path, std::uint32_t access, std::uint32_t share, std::uint32_t disposition,
                   std::uint32_t attributes) QUORBEL_LINK_NAME(CreateFileW);
bool ReadFile(Handle file, void* buffer, std::uint32_t size, std::uint32_t* read) QUORBEL_LINK_NAME(ReadFile);
// Reads at `offset` from the start, whatever the file's position (which it
// leaves anywhere), so that several threads may read one handle at once. At
// or past the end it reads nothing and succeeds, as ReadFile does.
bool ReadFileAt(Handle file, std::uint64_t offset, void* buffer, std::uint32_t size, std::uint32_t* read)
    QUORBEL_LINK_NAME(ReadFileAt);
// The same for a handle that no other thread reads meanwhile, the cheaper
// way where there is one: Wine answers ReadFileAt with a round trip to its
// server for every read, and a positioning followed by a read without one.
// The file's position is left past what was read.
bool ReadFileFrom(Handle file, std::uint64_t offset, void* buffer, std::uint32_t size, std::uint32_t* read)
    QUORBEL_LINK_NAME(ReadFileFrom);
bool WriteFile(Handle file, const void* data, std::uint32_t size, std::uint32_t* written)
    QUORBEL_LINK_NAME(WriteFile);
bool SetFilePointerEx(Handle file, std::int64_t distance, std::int64_t* newPosition, std::uint32_t origin);
bool GetFileSizeEx(Handle file, std::int64_t* size) QUORBEL_LINK_NAME(GetFileSizeEx);
// What a handle says of its file: which volume and which file of it, and its
// attributes. Two handles name the same file when all three numbers agree.
struct FileInformation {
  std::uint32_t fileAttributes;
  std::uint32_t volumeSerialNumber;
  std::uint32_t fileIndexHigh;
  std::uint32_t fileIndexLow;
};
bool GetFileInformationByHandle(Handle file, FileInformation* information)
    QUORBEL_LINK_NAME(GetFileInformationByHandle);
// Ends the file at its current position.
bool SetEndOfFile(Handle file) QUORBEL_LINK_NAME(SetEndOfFile);
bool CloseHandle(Handle handle) QUORBEL_LINK_NAME(CloseHandle);
bool DeleteFileW(const char16_t* path);
bool CreateDirectoryW(const char16_t* path);
bool RemoveDirectoryW(const char16_t* path);
std::uint32_t GetLastError();
void SetLastError(std::uint32_t error);

// The temporary folder, with a trailing backslash; the length written, or the
// room needed when the buffer is too small, 0 on failure.
std::uint32_t GetTempPathW(std::uint32_t capacity, char16_t* buffer);
std::uint32_t GetFileAttributesW(const char16_t* path);

}  // namespace platform
