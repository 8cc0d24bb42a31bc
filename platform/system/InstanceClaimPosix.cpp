#include "platform/system/InstanceClaim.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The listening socket.
struct TInstanceClaim::THold {
  explicit THold(int socket) : Socket(socket) {}
  ~THold() { close(Socket); }
  THold(const THold&) = delete;
  THold& operator=(const THold&) = delete;
  int Socket;
};

namespace {

std::string DisplayName() {
  for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return "none";
}

struct TSocketAddress {
  sockaddr_un Address{};
  socklen_t Length = 0;
};

TSocketAddress AddressFor(const std::string& title) {
  TSocketAddress result;
  result.Address.sun_family = AF_UNIX;
  std::string name = InstanceClaimName(title);
  // Abstract namespace: a leading NUL, and the name is exactly the bytes given, no terminator.
  std::memcpy(result.Address.sun_path + 1, name.data(), name.size());
  result.Length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return result;
}

int NewSocket() { return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }

}  // namespace

std::string InstanceClaimName(const std::string& title) {
  std::string display = DisplayName();
  // The display goes into the hash too, so neither it nor the title can push the name past
  // the address size (107 bytes); the separator keeps ("a:", "b") apart from ("a", ":b").
  std::uint64_t hash = TitleHash(title, TitleHash(display + '\0'));
  char name[64];
  std::snprintf(name, sizeof name, "tolvan-saver/%u/%016llx", unsigned(getuid()),
                static_cast<unsigned long long>(hash));
  return name;
}

std::unique_ptr<TInstanceClaim> TInstanceClaim::Claim(const std::string& title) {
  int fd = NewSocket();
  if (fd < 0) return nullptr;
  TSocketAddress address = AddressFor(title);
  // Listening lets a search connect and learn who holds the claim.
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address.Address), address.Length) != 0 ||
      listen(fd, 16) != 0) {
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<TInstanceClaim>(new TInstanceClaim(title, std::make_unique<THold>(fd)));
}

TInstanceClaim::TInstanceClaim(std::string title, std::unique_ptr<THold> hold)
    : Title_(std::move(title)), Hold_(std::move(hold)) {}

TInstanceClaim::~TInstanceClaim() = default;

bool InstanceExists(const std::string& title) {
  int fd = NewSocket();
  if (fd < 0) return false;
  TSocketAddress address = AddressFor(title);
  int result = connect(fd, reinterpret_cast<const sockaddr*>(&address.Address), address.Length);
  bool exists = false;
  if (result == 0) {
    ucred peer{};
    socklen_t size = sizeof peer;
    exists = getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
  } else {
    // A full backlog (searches are never accepted) still means somebody holds the name.
    exists = errno == EAGAIN;
  }
  close(fd);
  return exists;
}
