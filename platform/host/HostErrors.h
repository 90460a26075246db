#pragma once
// The Windows error codes the host layer reports, and their errno origins.
#include <cstdint>

namespace platform::host {

// Codes beyond those the common headers name, as Windows numbers them.
constexpr std::uint32_t kErrorInvalidFunction = 1;
constexpr std::uint32_t kErrorTooManyOpenFiles = 4;
constexpr std::uint32_t kErrorInvalidHandle = 6;
constexpr std::uint32_t kErrorNotEnoughMemory = 8;
constexpr std::uint32_t kErrorNotSameDevice = 17;
constexpr std::uint32_t kErrorNoMoreFiles = 18;
constexpr std::uint32_t kErrorWriteFault = 29;
constexpr std::uint32_t kErrorReadFault = 30;
constexpr std::uint32_t kErrorGenFailure = 31;
constexpr std::uint32_t kErrorLockViolation = 33;
constexpr std::uint32_t kErrorNotSupported = 50;
constexpr std::uint32_t kErrorFileExists = 80;
constexpr std::uint32_t kErrorInvalidParameter = 87;
constexpr std::uint32_t kErrorInsufficientBuffer = 122;
constexpr std::uint32_t kErrorInvalidName = 123;
constexpr std::uint32_t kErrorSemTimeout = 121;
constexpr std::uint32_t kErrorNegativeSeek = 131;
constexpr std::uint32_t kErrorDirNotEmpty = 145;
constexpr std::uint32_t kErrorFilenameTooLong = 206;
constexpr std::uint32_t kErrorBusy = 170;
constexpr std::uint32_t kErrorPipeNotConnected = 233;
constexpr std::uint32_t kErrorDirectory = 267;
// What Wine gives for EIO on an open of a file or a folder (a read gives
// ERROR_NOT_READY).
constexpr std::uint32_t kErrorNoAccess = 998;
// What Wine answers for a socket, and for ENXIO and ENODEV.
constexpr std::uint32_t kErrorNoSuchDevice = 433;
constexpr std::uint32_t kErrorInvalidFlags = 1004;
constexpr std::uint32_t kErrorResourceNotFound = 1814;
constexpr std::uint32_t kErrorInvalidWindowHandle = 1400;
constexpr std::uint32_t kErrorControlIdNotFound = 1421;
constexpr std::uint32_t kErrorCantResolveFilename = 1921;

// The code for errno after a failed call on the path; ENOENT tells a missing
// file (2) from a missing folder on the way (3) by looking at the parent.
std::uint32_t ErrorFromErrno(int error, const char* nativePath = nullptr);
// Wine maps an errno by the call that failed. An open of a file, or of a
// folder to list it, that the file system itself fails (its lookup passed):
std::uint32_t OpenErrorFromErrno(int error, const char* nativePath);
// A read that fails:
std::uint32_t ReadErrorFromErrno(int error);

}  // namespace platform::host
