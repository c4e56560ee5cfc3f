// The Env of Windows: handles, GetLastError and wide paths end here. Paths
// come in as UTF-8 with "/" or "\" separators and go to the system as UTF-16
// with "\"; paths the system gives back are UTF-8 with "/". Files are opened
// sharing reading, writing and deletion with everyone, so a save may replace
// a file that a load still reads, as on POSIX.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <thread>

#include "env.h"
#include "paths.h"
#include "windows_text.h"

namespace sobesednik {
namespace {

using Code = Status::Code;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// 100-nanosecond ticks from 1601-01-01 (FILETIME) to 1970-01-01.
constexpr std::int64_t kTicksTo1970 = 116'444'736'000'000'000;

Code codeOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return Code::kNotFound;
    case ERROR_DIRECTORY:
      return Code::kNotAFolder;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD:
      return Code::kPermissionDenied;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return Code::kAlreadyExists;
    case ERROR_DIR_NOT_EMPTY:
      return Code::kNotEmpty;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return Code::kNoSpace;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return Code::kNoMemory;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return Code::kBusy;
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return Code::kInvalidArgument;
    default:
      return Code::kIoError;
  }
}

// The failure of a call about `path` that left `error` in GetLastError.
Status windowsError(const std::string& path, DWORD error) {
  return Status::failure(codeOf(error), path, systemMessage(error));
}

Status lastError(const std::string& path) {
  return windowsError(path, ::GetLastError());
}

std::int64_t nanoseconds(std::int64_t ticks) {
  return (ticks - kTicksTo1970) * 100;
}

std::int64_t nanoseconds(const FILETIME& time) {
  return nanoseconds(static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime));
}

// Closes a handle when it goes out of scope.
class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~Handle() { reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }
  // Closes the handle; false when CloseHandle failed.
  bool reset() {
    const bool closed = !valid() || ::CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

HANDLE openHandle(const std::string& path, DWORD access, DWORD disposition, DWORD flags = 0) {
  return ::CreateFileW(widePath(path).c_str(), access, kShareAll, nullptr, disposition,
                       flags | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// What the open `handle` of `path` is.
Status describeOpen(HANDLE handle, const std::string& path, FileInfo* info) {
  // A pipe or a character device reached through a name is no regular file,
  // and tells little more about itself.
  const DWORD type = ::GetFileType(handle);
  if (type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR) {
    *info = FileInfo{};
    info->kind = FileInfo::Kind::kOther;
    return {};
  }
  BY_HANDLE_FILE_INFORMATION about{};
  if (!::GetFileInformationByHandle(handle, &about)) return lastError(path);
  FILE_BASIC_INFO basic{};
  if (!::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic))
    return lastError(path);
  FileInfo result;
  const DWORD attributes = about.dwFileAttributes;
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    result.kind = FileInfo::Kind::kSymbolicLink;
  } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    result.kind = FileInfo::Kind::kFolder;
  } else if (attributes & FILE_ATTRIBUTE_DEVICE) {
    result.kind = FileInfo::Kind::kOther;
  } else {
    result.kind = FileInfo::Kind::kFile;
  }
  result.size = (static_cast<std::uint64_t>(about.nFileSizeHigh) << 32) | about.nFileSizeLow;
  result.writable = (attributes & FILE_ATTRIBUTE_READONLY) == 0;
  result.access = {static_cast<std::uint32_t>(attributes), 0, 0};
  result.identity = {about.dwVolumeSerialNumber,
                     (static_cast<std::uint64_t>(about.nFileIndexHigh) << 32) | about.nFileIndexLow,
                     result.size, nanoseconds(about.ftLastWriteTime),
                     nanoseconds(basic.ChangeTime.QuadPart)};
  *info = result;
  return {};
}

// A folder, or nothing, at `path`: its attributes, INVALID_FILE_ATTRIBUTES
// when there is nothing.
DWORD attributesOf(const std::string& path) {
  return ::GetFileAttributesW(widePath(path).c_str());
}

bool isFolder(const std::string& path) {
  const DWORD attributes = attributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

class WindowsReadableFile : public ReadableFile {
 public:
  WindowsReadableFile(HANDLE handle, std::string path) : handle_(handle), path_(std::move(path)) {}

  Status read(char* buffer, std::size_t size, std::size_t* got) override {
    std::size_t done = 0;
    while (done < size) {
      const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
      DWORD n = 0;
      if (!::ReadFile(handle_.get(), buffer + done, wanted, &n, nullptr)) {
        *got = 0;
        return lastError(path_);
      }
      if (n == 0) break;
      done += n;
    }
    *got = done;
    return {};
  }

  Status info(FileInfo* info) override { return describeOpen(handle_.get(), path_, info); }

 private:
  Handle handle_;
  std::string path_;
};

class WindowsWritableFile : public WritableFile {
 public:
  WindowsWritableFile(HANDLE handle, std::string path) : handle_(handle), path_(std::move(path)) {}

  Status append(std::string_view data) override {
    while (!data.empty()) {
      const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 30));
      DWORD n = 0;
      if (!::WriteFile(handle_.get(), data.data(), wanted, &n, nullptr)) return lastError(path_);
      if (n == 0) return windowsError(path_, ERROR_WRITE_FAULT);
      data.remove_prefix(n);
    }
    return {};
  }

  // A new file takes its access control from the folder it is made in, as
  // the file it replaces did; what it takes over are the attributes the
  // user may have set (hidden, system, not indexed), never read-only.
  Status copyAccessFrom(const FileInfo& old) override {
    constexpr DWORD kKept =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD attributes = old.access.permissions & kKept;
    if (attributes == 0) return {};
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = attributes | FILE_ATTRIBUTE_ARCHIVE;
    if (!::SetFileInformationByHandle(handle_.get(), FileBasicInfo, &basic, sizeof basic))
      return lastError(path_);
    return {};
  }

  Status sync() override { return ::FlushFileBuffers(handle_.get()) ? Status() : lastError(path_); }

  Status info(FileInfo* info) override { return describeOpen(handle_.get(), path_, info); }

  Status close() override {
    if (handle_.reset()) return {};
    return lastError(path_);
  }

 private:
  Handle handle_;
  std::string path_;
};

// A named mutex of the folder, owned by a thread of its own for as long as
// the lock lives: a mutex belongs to the thread that took it and may be
// taken again by that thread, so no caller's thread may own it. When the
// process dies the system abandons the mutex and the next waiter gets it.
// The failure of a call that made something at `path` and met `error`: a
// missing path whose nearest existing folder on the way is a file is no
// folder, as POSIX tells it (ENOTDIR).
Status makingError(const std::string& path, DWORD error) {
  if (error == ERROR_PATH_NOT_FOUND) {
    for (std::string up = folderOf(path); up != path && rootLength(up) < up.size();) {
      const DWORD attributes = attributesOf(up);
      if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
          return Status::failure(Code::kNotAFolder, path, systemMessage(error));
        break;
      }
      const std::string next = folderOf(up);
      if (next == up) break;
      up = next;
    }
  }
  return windowsError(path, error);
}

class WindowsFolderLock : public FolderLock {
 public:
  // Takes the mutex `name` for `path`; `*status` tells whether it was taken.
  WindowsFolderLock(const std::wstring& name, const std::string& path, Env::LockWait wait,
                    Status* status)
      : release_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    if (!release_.valid()) {
      *status = lastError(path);
      return;
    }
    std::promise<Status> taken;
    std::future<Status> outcome = taken.get_future();
    owner_ = std::thread([this, name, path, wait, taken = std::move(taken)]() mutable {
      Handle mutex(::CreateMutexW(nullptr, FALSE, name.c_str()));
      if (!mutex.valid()) {
        taken.set_value(lastError(path));
        return;
      }
      const DWORD waited =
          ::WaitForSingleObject(mutex.get(), wait == Env::LockWait::kTry ? 0 : INFINITE);
      if (waited == WAIT_TIMEOUT) {
        taken.set_value(Status::failure(Code::kBusy, path, systemMessage(ERROR_LOCK_VIOLATION)));
        return;
      }
      if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        taken.set_value(lastError(path));
        return;
      }
      taken.set_value(Status());
      ::WaitForSingleObject(release_.get(), INFINITE);
      ::ReleaseMutex(mutex.get());
    });
    *status = outcome.get();
  }

  ~WindowsFolderLock() override {
    if (release_.valid()) ::SetEvent(release_.get());
    if (owner_.joinable()) owner_.join();
  }
  WindowsFolderLock(const WindowsFolderLock&) = delete;
  WindowsFolderLock& operator=(const WindowsFolderLock&) = delete;

 private:
  Handle release_;
  std::thread owner_;
};

// The name of the mutex that locks the folder `handle` is open on: its final
// path, every spelling of it (case, 8.3 names, relative ones, links) made one.
Status lockNameOf(HANDLE handle, const std::string& path, std::wstring* name) {
  std::wstring final(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()),
                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return lastError(path);
    if (length < final.size()) {
      final.resize(length);
      break;
    }
    final.resize(length + 1);
  }
  *name = folderLockName(final);
  return {};
}

// Gives the file `source` the name `target`, replacing a file there. A
// reader holds a file open for a moment (a load of another program, a virus
// scanner, the search indexer), and a file open without shared deletion
// cannot be replaced meanwhile (under Wine no open file can), so a refused
// replace of a file that may be written is tried again, with waits that grow
// from 10 ms to 400 ms, for up to kReplaceRetryTime in all, as the Windows
// layers of embedded databases do; then it fails with the system's error.
Status replaceFile(const std::string& from, const std::wstring& source,
                   const std::wstring& target) {
  constexpr DWORD kFirstPause = 10;
  constexpr DWORD kLongestPause = 400;
  const ULONGLONG start = ::GetTickCount64();
  const auto limit = static_cast<ULONGLONG>(kReplaceRetryTime.count());
  DWORD pause = kFirstPause;
  for (;;) {
    if (::MoveFileExW(source.c_str(), target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return {};
    const DWORD error = ::GetLastError();
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool heldOpen = (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) &&
                          attributes != INVALID_FILE_ATTRIBUTES &&
                          (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
    const ULONGLONG spent = ::GetTickCount64() - start;
    if (!heldOpen || spent >= limit) return windowsError(from, error);
    ::Sleep(static_cast<DWORD>(std::min<ULONGLONG>(pause, limit - spent)));
    pause = std::min(pause * 2, kLongestPause);
  }
}

class WindowsEnv : public Env {
 public:
  Status newReadableFile(const std::string& path, std::unique_ptr<ReadableFile>* file) override {
    HANDLE handle = openHandle(path, GENERIC_READ, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) return lastError(path);
    *file = std::make_unique<WindowsReadableFile>(handle, path);
    return {};
  }

  Status newWritableFile(const std::string& path, std::unique_ptr<WritableFile>* file) override {
    HANDLE handle = openHandle(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      // A folder of that name is taken as any other name is.
      if (error == ERROR_ACCESS_DENIED && attributesOf(path) != INVALID_FILE_ATTRIBUTES)
        return windowsError(path, ERROR_FILE_EXISTS);
      return makingError(path, error);
    }
    *file = std::make_unique<WindowsWritableFile>(handle, path);
    return {};
  }

  Status reopenTruncated(const std::string& path, std::unique_ptr<WritableFile>* file) override {
    if (isFolder(path)) return windowsError(path, ERROR_ACCESS_DENIED);
    HANDLE handle = openHandle(path, GENERIC_READ | GENERIC_WRITE, TRUNCATE_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) return lastError(path);
    *file = std::make_unique<WindowsWritableFile>(handle, path);
    return {};
  }

  Status fileInfo(const std::string& path, FileInfo* info) override {
    Handle handle(openHandle(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING));
    if (!handle.valid()) return lastError(path);
    return describeOpen(handle.get(), path, info);
  }

  Status linkInfo(const std::string& path, FileInfo* info) override {
    Handle handle(
        openHandle(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT));
    if (!handle.valid()) return lastError(path);
    return describeOpen(handle.get(), path, info);
  }

  Status storedName(const std::string& folder, const std::string& name,
                    std::string* stored) override {
    const std::string path = joinedPath(folder, name);
    if (name.find_first_of("*?") != std::string::npos)
      return windowsError(path, ERROR_INVALID_NAME);
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(widePath(path).c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return lastError(path);
    ::FindClose(search);
    *stored = utf8Of(found.cFileName);
    return {};
  }

  bool canWrite(const std::string& path) override {
    const DWORD attributes = attributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY))
      return false;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return true;
    // The system's access check of a write, without writing.
    Handle handle(openHandle(path, GENERIC_WRITE, OPEN_EXISTING));
    return handle.valid() || ::GetLastError() == ERROR_SHARING_VIOLATION;
  }

  Status rename(const std::string& from, const std::string& to) override {
    const std::wstring source = widePath(from);
    const std::wstring target = widePath(to);
    if (!isFolder(from)) {
      Status status = replaceFile(from, source, target);
      if (!status.ok() && isFolder(to))
        return Status::failure(Code::kNotAFile, from, status.message());
      return status;
    }
    if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) return {};
    const DWORD error = ::GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS)
      return windowsError(from, error);
    // A folder replaces an empty folder, as on POSIX, and never a file.
    if (!isFolder(to)) return Status::failure(Code::kNotAFolder, from, systemMessage(error));
    if (!::RemoveDirectoryW(target.c_str())) {
      const DWORD removeError = ::GetLastError();
      return windowsError(from, removeError == ERROR_DIR_NOT_EMPTY ? removeError : error);
    }
    if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) return {};
    return lastError(from);
  }

  Status deleteFile(const std::string& path) override {
    if (::DeleteFileW(widePath(path).c_str())) return {};
    const DWORD error = ::GetLastError();
    if (isFolder(path)) return Status::failure(Code::kNotAFile, path, systemMessage(error));
    return windowsError(path, error);
  }

  Status makeFolder(const std::string& path, FolderAccess) override {
    // A folder made for one user inherits the access of its own folder,
    // which under the user's profile is already the user's alone.
    if (::CreateDirectoryW(widePath(path).c_str(), nullptr)) return {};
    return makingError(path, ::GetLastError());
  }

  Status deleteFolder(const std::string& path) override {
    if (::RemoveDirectoryW(widePath(path).c_str())) return {};
    const DWORD error = ::GetLastError();
    const DWORD attributes = attributesOf(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
      return windowsError(path, ERROR_DIRECTORY);
    return windowsError(path, error);
  }

  Status syncFolder(const std::string& path) override {
    // Windows flushes no folder on request: the entries were written through.
    const DWORD attributes = attributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return lastError(path);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return windowsError(path, ERROR_DIRECTORY);
    return {};
  }

  Status listFolder(const std::string& path, std::vector<std::string>* names) override {
    const DWORD attributes = attributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return lastError(path);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return windowsError(path, ERROR_DIRECTORY);
    std::wstring pattern = widePath(path);
    if (pattern.empty() || pattern.back() != L'\\') pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, 0);
    names->clear();
    if (search == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      return error == ERROR_FILE_NOT_FOUND ? Status() : windowsError(path, error);
    }
    do {
      if (std::wcscmp(found.cFileName, L".") != 0 && std::wcscmp(found.cFileName, L"..") != 0)
        names->push_back(utf8Of(found.cFileName));
    } while (::FindNextFileW(search, &found));
    const DWORD error = ::GetLastError();
    ::FindClose(search);
    return error == ERROR_NO_MORE_FILES ? Status() : windowsError(path, error);
  }

  Status realPath(const std::string& path, std::string* resolved) override {
    Handle handle(openHandle(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING));
    if (!handle.valid()) return lastError(path);
    std::wstring final(MAX_PATH, L'\0');
    for (;;) {
      const DWORD length =
          ::GetFinalPathNameByHandleW(handle.get(), final.data(), static_cast<DWORD>(final.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
      if (length == 0) return lastError(path);
      if (length < final.size()) {
        final.resize(length);
        break;
      }
      final.resize(length + 1);
    }
    *resolved = programPath(final);
    return {};
  }

  Status lockFolder(const std::string& path, LockWait wait,
                    std::unique_ptr<FolderLock>* lock) override {
    std::wstring name;
    {
      Handle folder(openHandle(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING));
      if (!folder.valid()) return lastError(path);
      BY_HANDLE_FILE_INFORMATION about{};
      if (!::GetFileInformationByHandle(folder.get(), &about)) return lastError(path);
      if (!(about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return windowsError(path, ERROR_DIRECTORY);
      Status named = lockNameOf(folder.get(), path, &name);
      if (!named.ok()) return named;
    }
    Status status;
    auto taken = std::make_unique<WindowsFolderLock>(name, path, wait, &status);
    if (!status.ok()) return status;
    *lock = std::move(taken);
    return {};
  }

  ProcessId processId() override { return ::GetCurrentProcessId(); }

  bool processEnded(ProcessId id) override {
    Handle process(::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                 static_cast<DWORD>(id)));
    if (!process.valid()) return ::GetLastError() == ERROR_INVALID_PARAMETER;
    return ::WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0;
  }

  std::int64_t now() override {
    FILETIME time{};
    ::GetSystemTimePreciseAsFileTime(&time);
    return nanoseconds(time);
  }

  LocalTime localTime() override {
    SYSTEMTIME local{};
    ::GetLocalTime(&local);
    return LocalTime{local.wYear, local.wMonth,
                     local.wDay,  local.wDayOfWeek == 0 ? 7 : local.wDayOfWeek,
                     local.wHour, local.wMinute};
  }

  std::chrono::steady_clock::time_point monotonicNow() override {
    return std::chrono::steady_clock::now();
  }

  void sleepFor(std::chrono::milliseconds duration) override {
    std::this_thread::sleep_for(duration);
  }
};

}  // namespace

Env& defaultEnv() {
  static WindowsEnv env;
  return env;
}

}  // namespace sobesednik
