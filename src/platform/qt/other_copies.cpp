#include "other_copies.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include "app/lifecycle.h"

namespace fonika::qt {

namespace {

// How long a later start tries to reach a first copy that holds the lock but may not listen yet:
// 200 tries 25 ms apart.
constexpr int connectTries = 200;
constexpr long betweenTriesNs = 25'000'000;

std::string displayName() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') display = std::getenv("WAYLAND_DISPLAY");
    std::string name = display != nullptr && display[0] != '\0' ? display : "none";
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-';
        if (!plain) c = '_';
    }
    return name;
}

bool socketAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

OtherCopies::OtherCopies(ProgramBinding& binding) : binding_(binding) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] != '/') return;
    const std::string base = std::string(runtime) + "/fonika-" + displayName();
    lockPath_ = base + ".lock";
    socketPath_ = base + ".socket";
}

OtherCopies::~OtherCopies() {
    listening_.reset();
    if (server_ >= 0) {
        ::close(server_);
        ::unlink(socketPath_.c_str());  // still under the lock
    }
    if (lock_ >= 0) ::close(lock_);
}

bool OtherCopies::becomeFirstCopy() {
    if (lockPath_.empty()) return true;
    lock_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock_ < 0) return true;  // cannot be told: this copy runs
    if (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(lock_);
        lock_ = -1;
        return !taken;
    }
    // Ours now: a socket of that name is one a crashed copy left.
    sockaddr_un address{};
    if (!socketAddress(socketPath_, address)) return true;
    ::unlink(socketPath_.c_str());
    server_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (server_ < 0) return true;
    if (::bind(server_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(server_, 8) != 0) {
        ::close(server_);
        server_ = -1;
        return true;
    }
    listening_ = std::make_unique<QSocketNotifier>(server_, QSocketNotifier::Read);
    connect(listening_.get(), &QSocketNotifier::activated, this, [this] { acceptLaterCopies(); });
    return true;
}

void OtherCopies::acceptLaterCopies() {
    for (;;) {
        const int connection = ::accept4(server_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0) return;
        ::close(connection);
        onLaterCopyStarted(binding_.program());
    }
}

void OtherCopies::askFirstCopyToShow() {
    sockaddr_un address{};
    if (socketPath_.empty() || !socketAddress(socketPath_, address)) return;
    for (int attempt = 0; attempt < connectTries; ++attempt) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return;
        const bool reached = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        const int error = errno;
        ::close(fd);
        if (reached || (error != ENOENT && error != ECONNREFUSED)) return;
        const timespec pause{0, betweenTriesNs};
        ::nanosleep(&pause, nullptr);
    }
}

}  // namespace fonika::qt
