#include "platform/win32/file_store.h"

#include <algorithm>
#include <vector>

#include "platform/win32/system_library.h"
#include "platform/win32/text.h"

namespace fonika::win32 {

namespace {

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD keptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

bool isNotFound(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

FileWrite failure(FileStatus status, DWORD error) { return {status, systemErrorText(error), {}}; }

// `filler` over and over, cut to `length` bytes.
std::string filled(std::string_view filler, std::size_t length) {
    std::string out;
    out.reserve(length + filler.size());
    while (out.size() < length) out.append(filler.empty() ? std::string_view(" ") : filler);
    out.resize(length);
    return out;
}

// The temporary file, made new: never opened through whatever holds its name. A plain file or a
// link of that name (left by a crash, or put there) has a new file of a name of its own moved over
// it: the entry is replaced, and nothing it leads to is opened or removed (Wine shows a Unix link
// as the file it leads to, and removes that file when asked to delete the link). A folder of that
// name is left alone and named as the obstacle.
FileWrite createTemporary(const std::wstring& temporary, DWORD attributes, HANDLE& file) {
    auto create = [&](const std::wstring& name) {
        // Held open, shared only for the moves, until it has replaced the old file.
        return CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                           attributes | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    };
    auto refused = [](DWORD error) {
        const bool folderRefuses = error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
        return failure(folderRefuses ? FileStatus::noTemporary : FileStatus::failed, error);
    };
    file = create(temporary);
    if (file != INVALID_HANDLE_VALUE) return {FileStatus::done, {}, {}};
    DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return refused(error);
    const DWORD there = GetFileAttributesW(temporary.c_str());
    const bool link = there != INVALID_FILE_ATTRIBUTES && (there & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (there != INVALID_FILE_ATTRIBUTES && (there & FILE_ATTRIBUTE_DIRECTORY) != 0 && !link) {
        return {FileStatus::failed, "is a folder", narrow(temporary)};
    }
    const std::wstring own = temporary + L"." + std::to_wstring(GetCurrentProcessId());
    file = create(own);
    if (file == INVALID_HANDLE_VALUE) return refused(GetLastError());
    if (!MoveFileExW(own.c_str(), temporary.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        error = GetLastError();
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
        DeleteFileW(own.c_str());
        FileWrite stuck = failure(FileStatus::failed, error);
        stuck.reason = "could not be replaced (" + stuck.reason + ")";
        stuck.obstacle = narrow(temporary);
        return stuck;
    }
    return {FileStatus::done, {}, {}};
}

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    bool close() {
        if (!valid()) return true;
        const bool closed = CloseHandle(handle_) != FALSE;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

bool isDiskFile(HANDLE file) {
    if (GetFileType(file) != FILE_TYPE_DISK) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileInformationByHandle(file, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The full path of the file a link leads to; empty when it cannot be known. XP has no symbolic
// links to files (and no GetFinalPathNameByHandleW, Vista's, looked up here): there a path names
// the file itself.
std::wstring finalPath(HANDLE file, const std::wstring& opened) {
    using FinalPathName = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
    constexpr DWORD normalisedDosPath = 0;  // FILE_NAME_NORMALIZED | VOLUME_NAME_DOS
    static const auto finalPathName = systemFunction<FinalPathName>(L"kernel32.dll", "GetFinalPathNameByHandleW");
    if (finalPathName == nullptr) return opened;
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = finalPathName(file, path.data(), static_cast<DWORD>(path.size()), normalisedDosPath);
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(length + 1);
    }
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\\\" + path.substr(8);
    if (path.compare(0, 4, L"\\\\?\\") == 0) return path.substr(4);
    return path;
}

bool writeAll(HANDLE file, std::string_view bytes, DWORD& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
            error = GetLastError();
            if (error == ERROR_SUCCESS) error = ERROR_WRITE_FAULT;
            return false;
        }
        done += written;
    }
    return true;
}

bool seek(HANDLE file, LONGLONG offset) {
    LARGE_INTEGER at{};
    at.QuadPart = offset;
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) != FALSE;
}

// Makes the folder and its missing parents.
bool makeFolders(const std::wstring& folder) {
    if (folder.empty()) return true;
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const std::size_t slash = folder.find_last_of(L"\\/");
    if (slash != std::wstring::npos && slash > 0 && folder[slash - 1] != L':' &&
        !makeFolders(folder.substr(0, slash))) {
        return false;
    }
    return CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace

std::string systemErrorText(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words = length > 0 && text != nullptr ? std::wstring(text, length) : std::wstring();
    if (text != nullptr) LocalFree(text);
    while (!words.empty() && (words.back() == L'\r' || words.back() == L'\n' || words.back() == L' ')) {
        words.pop_back();
    }
    const std::string number = "error " + std::to_string(error);
    return words.empty() ? number : narrow(words) + " (" + number + ")";
}

FileFacts FileStore::inspect(const std::string& path) {
    FileFacts facts;
    facts.target = path;
    const std::wstring wide = widen(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES && isNotFound(GetLastError())) return facts;  // missing
    facts.isLink = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    Handle file(CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, shareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid() || !isDiskFile(file.get())) {
        facts.kind = FileKind::other;  // a folder, a device, a pipe, a link to nothing
        return facts;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    GetFileInformationByHandle(file.get(), &info);
    if (facts.isLink) {
        const std::wstring target = finalPath(file.get(), wide);
        if (target.empty()) {
            facts.kind = FileKind::other;
            return facts;
        }
        facts.target = narrow(target);
    }
    facts.kind = FileKind::regular;
    facts.readOnly = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    Handle forWriting(CreateFileW(widen(facts.target).c_str(), FILE_WRITE_DATA, shareAll, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    facts.writable = forWriting.valid();
    return facts;
}

FileRead FileStore::readFile(const std::string& path, std::size_t limit) {
    const std::wstring wide = widen(path);
    Handle file(CreateFileW(wide.c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        if (isNotFound(error)) return {FileStatus::missing, {}, {}};
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return {FileStatus::notRegular, {}, {}};
        }
        return {FileStatus::failed, {}, systemErrorText(error)};
    }
    if (!isDiskFile(file.get())) return {FileStatus::notRegular, {}, {}};
    FileRead result;
    result.status = FileStatus::done;
    std::vector<char> buffer(65536);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
            return {FileStatus::failed, {}, systemErrorText(GetLastError())};
        }
        if (got == 0) break;
        if (result.bytes.size() + got > limit) return {FileStatus::tooLarge, {}, {}};
        result.bytes.append(buffer.data(), got);
    }
    return result;
}

FileWrite FileStore::replaceFile(const std::string& path, std::string_view bytes) {
    const std::wstring target = widen(path);
    const std::wstring temporary = target + L".saving";
    const std::size_t slash = target.find_last_of(L"\\/");
    if (slash != std::wstring::npos && !makeFolders(target.substr(0, slash))) {
        const DWORD error = GetLastError();
        return failure(error == ERROR_ACCESS_DENIED ? FileStatus::noTemporary : FileStatus::failed, error);
    }
    const DWORD old = GetFileAttributesW(target.c_str());
    const DWORD kept = old == INVALID_FILE_ATTRIBUTES ? 0 : (old & keptAttributes);
    HANDLE made = INVALID_HANDLE_VALUE;
    const FileWrite created = createTemporary(temporary, kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL, made);
    if (created.status != FileStatus::done) return created;
    Handle file(made);
    auto fail = [&](DWORD error) {
        file.close();
        DeleteFileW(temporary.c_str());
        return failure(FileStatus::failed, error);
    };
    DWORD error = ERROR_SUCCESS;
    if (!writeAll(file.get(), bytes, error)) return fail(error);
    if (!FlushFileBuffers(file.get())) return fail(GetLastError());
    if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return fail(GetLastError());
    }
    file.close();
    return {FileStatus::done, {}, {}};
}

FileWrite FileStore::rewriteFile(const std::string& path, std::string_view bytes, std::string_view filler) {
    Handle file(CreateFileW(widen(path).c_str(), GENERIC_WRITE, shareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return failure(FileStatus::failed, GetLastError());
    if (!isDiskFile(file.get())) return failure(FileStatus::failed, ERROR_INVALID_FUNCTION);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return failure(FileStatus::failed, GetLastError());
    const auto length = static_cast<LONGLONG>(bytes.size());
    DWORD error = ERROR_SUCCESS;
    if (length > size.QuadPart) {
        // Claim the room with filler past the old end: the old bytes and blanks. A full disk cuts
        // the file back unchanged.
        if (!seek(file.get(), size.QuadPart) ||
            !writeAll(file.get(), filled(filler, static_cast<std::size_t>(length - size.QuadPart)), error) ||
            !FlushFileBuffers(file.get())) {
            if (error == ERROR_SUCCESS) error = GetLastError();
            seek(file.get(), size.QuadPart);
            SetEndOfFile(file.get());
            return failure(FileStatus::failed, error);
        }
    }
    // The new bytes over the whole of the old ones in one write: the new bytes and blanks.
    std::string padded(bytes);
    if (length < size.QuadPart) padded += filled(filler, static_cast<std::size_t>(size.QuadPart - length));
    if (!seek(file.get(), 0) || !writeAll(file.get(), padded, error) || !FlushFileBuffers(file.get())) {
        return failure(FileStatus::failed, error != ERROR_SUCCESS ? error : GetLastError());
    }
    // Only then cut to the new length.
    if (length < size.QuadPart &&
        (!seek(file.get(), length) || !SetEndOfFile(file.get()) || !FlushFileBuffers(file.get()))) {
        return failure(FileStatus::failed, GetLastError());
    }
    if (!file.close()) return failure(FileStatus::failed, GetLastError());
    return {FileStatus::done, {}, {}};
}

}  // namespace fonika::win32
