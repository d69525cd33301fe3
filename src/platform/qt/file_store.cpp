#include "file_store.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fonika::qt {

namespace {

std::string errorText(int error) { return std::strerror(error); }

FileWrite failure(FileStatus status, int error) { return {status, errorText(error), {}}; }

// The folder part of a path: "." for a bare name, "/" for a file at the root.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes the folder and any missing parents, each with mode 0700.
bool makeFolders(const std::string& folder) {
    if (folder.empty() || folder == "/" || folder == ".") return true;
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        errno = ENOTDIR;
        return false;
    }
    if (!makeFolders(folderOf(folder))) return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// `filler` over and over, cut to `length` bytes.
std::string filled(std::string_view filler, std::size_t length) {
    std::string out;
    out.reserve(length + filler.size());
    while (out.size() < length) out.append(filler.empty() ? std::string_view(" ") : filler);
    out.resize(length);
    return out;
}

// Every byte, from `offset` of the file (at >= 0) or from the descriptor's position.
bool writeAllAt(int fd, std::string_view bytes, off_t at, int& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const char* from = bytes.data() + done;
        const std::size_t count = bytes.size() - done;
        const ssize_t n = at >= 0 ? ::pwrite(fd, from, count, at + static_cast<off_t>(done)) : ::write(fd, from, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool noRoomForATemporary(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// The temporary file's name is held (EEXIST): a plain file or a link there (left by a crash, or
// put there by someone) is removed, the link itself and not what it leads to; anything else (a
// folder, a FIFO, a device) is left alone. Nothing when the name is free again; otherwise what
// is in the way.
std::optional<FileWrite> clearTemporaryName(const std::string& temporaryName) {
    struct stat there {};
    if (::lstat(temporaryName.c_str(), &there) != 0) return std::nullopt;  // gone meanwhile
    if (S_ISDIR(there.st_mode)) return FileWrite{FileStatus::failed, "is a folder", temporaryName};
    if (!S_ISREG(there.st_mode) && !S_ISLNK(there.st_mode)) {
        return FileWrite{FileStatus::failed, "is neither a file nor a link", temporaryName};
    }
    if (::unlink(temporaryName.c_str()) != 0 && errno != ENOENT) {
        return FileWrite{FileStatus::failed, "could not be removed (" + errorText(errno) + ")", temporaryName};
    }
    return std::nullopt;
}

// A new file in the folder that nobody else can see yet, or -1 with errno set (or *inTheWay set
// when the temporary name is held by something that must not be removed). *named says whether
// it has a name (temporaryName) that must be removed on failure.
int openTemporary(const std::string& folder, const std::string& temporaryName, mode_t mode, bool* named,
                  std::optional<FileWrite>* inTheWay) {
    *named = false;
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    // No unnamed files on this file system: a named one, new and exclusive, never one that was
    // there (O_EXCL with O_NOFOLLOW opens no link either).
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fileFd = ::open(temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fileFd >= 0) {
            *named = true;
            return fileFd;
        }
        if (errno != EEXIST) break;
        if ((*inTheWay = clearTemporaryName(temporaryName))) break;
    }
    return -1;
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // the rename is done; a failure here cannot be undone
    ::close(fd);
}

}  // namespace

FileFacts FileStore::inspect(const std::string& path) {
    FileFacts facts;
    facts.target = path;
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) return facts;  // missing
    facts.isLink = S_ISLNK(entry.st_mode);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        facts.kind = FileKind::other;
        return facts;
    }
    if (facts.isLink) {
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr) {
            facts.kind = FileKind::other;
            return facts;
        }
        facts.target = resolved;
        std::free(resolved);
    }
    facts.kind = FileKind::regular;
    facts.writable = ::faccessat(AT_FDCWD, facts.target.c_str(), W_OK, AT_EACCESS) == 0;
    facts.readOnly = (st.st_mode & S_IWUSR) == 0;
    return facts;
}

FileRead FileStore::readFile(const std::string& path, std::size_t limit) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int error = errno;
        struct stat entry {};
        if (::lstat(path.c_str(), &entry) == 0) return {FileStatus::notRegular, {}, {}};  // a link to nothing
        if (error == ENOENT || error == ENOTDIR) return {FileStatus::missing, {}, {}};
        return {FileStatus::failed, {}, errorText(error)};
    }
    if (!S_ISREG(st.st_mode)) return {FileStatus::notRegular, {}, {}};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return {FileStatus::failed, {}, errorText(errno)};
    FileRead result;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {FileStatus::notRegular, {}, {}};
    }
    result.status = FileStatus::done;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result = {FileStatus::failed, {}, errorText(errno)};
            break;
        }
        if (n == 0) break;
        if (result.bytes.size() + static_cast<std::size_t>(n) > limit) {
            result = {FileStatus::tooLarge, {}, {}};
            break;
        }
        result.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return result;
}

FileWrite FileStore::replaceFile(const std::string& path, std::string_view bytes) {
    return replaceFileAtomically(path, bytes);
}

FileWrite replaceFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string folder = folderOf(path);
    // One name for every save: a temporary file that a crash left behind is cleared by the next.
    const std::string temporaryName = path + ".saving";
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) return {FileStatus::failed, "not a regular file", {}};
    const mode_t mode = replacing ? (old.st_mode & 07777) : 0666;  // a new file: 0666 less the umask

    if (!makeFolders(folder)) {
        const int error = errno;
        return failure(noRoomForATemporary(error) ? FileStatus::noTemporary : FileStatus::failed, error);
    }
    bool named = false;
    std::optional<FileWrite> inTheWay;
    const int fd = openTemporary(folder, temporaryName, mode, &named, &inTheWay);
    if (fd < 0) {
        if (inTheWay) return *inTheWay;
        const int error = errno;
        return failure(noRoomForATemporary(error) ? FileStatus::noTemporary : FileStatus::failed, error);
    }
    auto fail = [&](int error, bool open) {
        if (open) ::close(fd);
        if (named) ::unlink(temporaryName.c_str());
        return failure(FileStatus::failed, error);
    };
    if (replacing) {
        ::fchmod(fd, mode);  // the umask may have narrowed it
        if (::geteuid() == 0) {
            [[maybe_unused]] const int kept = ::fchown(fd, old.st_uid, old.st_gid);  // root keeps the owner
        }
    }
    int error = 0;
    if (!writeAllAt(fd, bytes, -1, error)) return fail(error, true);
    if (::fsync(fd) != 0) return fail(errno, true);
    if (!named) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporaryName.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            error = errno;
            if (error != EEXIST) return fail(error, true);
            // Left behind by a crash between its link and its rename, or put there: out of the
            // way if it is a file or a link; a folder or the like is named.
            if (std::optional<FileWrite> obstacle = clearTemporaryName(temporaryName)) {
                ::close(fd);
                return *obstacle;
            }
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporaryName.c_str(), AT_SYMLINK_FOLLOW) != 0) {
                return fail(errno, true);
            }
        }
        named = true;
    }
    if (::close(fd) != 0) return fail(errno, false);
    if (::rename(temporaryName.c_str(), path.c_str()) != 0) return fail(errno, false);
    syncFolder(folder);
    return {FileStatus::done, {}, {}};
}

FileWrite FileStore::rewriteFile(const std::string& path, std::string_view bytes, std::string_view filler) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return failure(FileStatus::failed, errno);
    auto fail = [fd](int error) {
        ::close(fd);
        return failure(FileStatus::failed, error);
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(errno);
    if (!S_ISREG(st.st_mode)) return fail(EINVAL);
    const auto size = static_cast<off_t>(bytes.size());
    int error = 0;
    if (size > st.st_size) {
        // Claim the room with filler past the old end (the old bytes and blanks); a full disk
        // cuts the file back unchanged.
        const std::string room = filled(filler, static_cast<std::size_t>(size - st.st_size));
        if (!writeAllAt(fd, room, st.st_size, error) || ::fsync(fd) != 0) {
            if (error == 0) error = errno;
            [[maybe_unused]] const int cut = ::ftruncate(fd, st.st_size);
            return fail(error);
        }
    }
    // The new bytes over the whole of the old ones in one write (the new bytes and blanks), and
    // only once they are on disk is the file cut to their length.
    std::string padded(bytes);
    if (size < st.st_size) padded += filled(filler, static_cast<std::size_t>(st.st_size - size));
    if (!writeAllAt(fd, padded, 0, error)) return fail(error);
    if (::fsync(fd) != 0) return fail(errno);
    if (size < st.st_size && (::ftruncate(fd, size) != 0 || ::fsync(fd) != 0)) return fail(errno);
    if (::close(fd) != 0) return failure(FileStatus::failed, errno);
    return {FileStatus::done, {}, {}};
}

}  // namespace fonika::qt
