// delay-proxy: a loopback TCP relay that holds back what the server sends by a fixed delay and,
// now and then, throttles it to a low rate, so the benchmarks can show the client a slow or
// uneven network between it and the video server.
//
//   delay-proxy --target PORT [--delay-ms N] [--dip-every-ms N --dip-ms N --dip-bytes-per-s N]
//
// Listens on 127.0.0.1 on a free port and prints that port on one line. Each connection is
// relayed to 127.0.0.1:PORT; the server's bytes reach the client `delay-ms` after they arrived,
// and during a dip (`dip-ms` out of every `dip-every-ms`, counted from the start) at most
// `dip-bytes-per-s`. The client's bytes pass at once. Stops on SIGTERM or SIGINT.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct Options {
    int targetPort = 0;
    milliseconds delay{0};
    milliseconds dipEvery{0};
    milliseconds dipLength{0};
    long dipRate = 0;  // bytes a second during a dip
};

Options options;
const Clock::time_point started = Clock::now();

bool inDip(Clock::time_point now) {
    if (options.dipEvery.count() <= 0 || options.dipLength.count() <= 0) {
        return false;
    }
    const auto since = std::chrono::duration_cast<milliseconds>(now - started).count();
    return since % options.dipEvery.count() >= options.dipEvery.count() - options.dipLength.count();
}

// Bytes read from one side and not yet written to the other, each with the time it is due.
class Pipe {
public:
    void put(std::vector<char> bytes, Clock::time_point due) {
        const std::lock_guard<std::mutex> held(lock);
        chunks.push_back({std::move(bytes), due});
        changed.notify_one();
    }
    void close() {
        const std::lock_guard<std::mutex> held(lock);
        closed = true;
        changed.notify_one();
    }
    // Writes everything due to `fd` until the pipe is closed and empty or the write fails.
    void drain(int fd) {
        std::unique_lock<std::mutex> held(lock);
        while (true) {
            changed.wait(held, [this] { return closed || !chunks.empty(); });
            if (chunks.empty()) {
                return;
            }
            const Clock::time_point due = chunks.front().due;
            if (Clock::now() < due) {
                changed.wait_until(held, due);
                continue;
            }
            std::vector<char> bytes = std::move(chunks.front().bytes);
            chunks.pop_front();
            held.unlock();
            const bool written = writeAll(fd, bytes);
            held.lock();
            if (!written) {
                return;
            }
        }
    }

private:
    struct Chunk {
        std::vector<char> bytes;
        Clock::time_point due;
    };

    static bool writeAll(int fd, const std::vector<char>& bytes) {
        std::size_t at = 0;
        while (at < bytes.size()) {
            std::size_t slice = bytes.size() - at;
            constexpr milliseconds kDipStep{20};
            if (inDip(Clock::now())) {
                slice = std::min<std::size_t>(slice, std::max<long>(1, options.dipRate * kDipStep.count() / 1000));
            }
            const ssize_t sent = ::send(fd, bytes.data() + at, slice, MSG_NOSIGNAL);
            if (sent <= 0) {
                return false;
            }
            at += static_cast<std::size_t>(sent);
            if (inDip(Clock::now())) {
                std::this_thread::sleep_for(kDipStep);
            }
        }
        return true;
    }

    std::mutex lock;
    std::condition_variable changed;
    std::deque<Chunk> chunks;
    bool closed = false;
};

// Reads `from` into `pipe` with `delay`, until `from` ends; then closes the pipe.
void pump(int from, Pipe& pipe, milliseconds delay) {
    std::vector<char> buffer(64 * 1024);
    while (true) {
        const ssize_t got = ::recv(from, buffer.data(), buffer.size(), 0);
        if (got <= 0) {
            break;
        }
        pipe.put(std::vector<char>(buffer.begin(), buffer.begin() + got), Clock::now() + delay);
    }
    pipe.close();
}

int connectTarget() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(options.targetPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void relay(int client) {
    const int server = connectTarget();
    if (server < 0) {
        ::close(client);
        return;
    }
    for (const int fd : {client, server}) {
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    auto down = std::make_shared<Pipe>();
    auto up = std::make_shared<Pipe>();
    std::thread([server, down] { pump(server, *down, options.delay); }).detach();
    std::thread([client, up] { pump(client, *up, milliseconds(0)); }).detach();
    std::thread([client, server, down] {
        down->drain(client);
        ::shutdown(client, SHUT_RDWR);
        ::shutdown(server, SHUT_RDWR);
    }).detach();
    std::thread([client, server, up] {
        up->drain(server);
        ::shutdown(server, SHUT_RDWR);
        ::shutdown(client, SHUT_RDWR);
    }).detach();
}

long number(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0) {
        std::fprintf(stderr, "delay-proxy: not a number: %s\n", text);
        std::exit(2);
    }
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const long value = number(argv[i + 1]);
        if (option == "--target") {
            options.targetPort = static_cast<int>(value);
        } else if (option == "--delay-ms") {
            options.delay = milliseconds(value);
        } else if (option == "--dip-every-ms") {
            options.dipEvery = milliseconds(value);
        } else if (option == "--dip-ms") {
            options.dipLength = milliseconds(value);
        } else if (option == "--dip-bytes-per-s") {
            options.dipRate = value;
        } else {
            std::fprintf(stderr, "delay-proxy: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (options.targetPort <= 0 || argc % 2 == 0) {
        std::fprintf(stderr,
                     "usage: delay-proxy --target PORT [--delay-ms N] [--dip-every-ms N --dip-ms N "
                     "--dip-bytes-per-s N]\n");
        return 2;
    }
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 16) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("delay-proxy");
        return 1;
    }
    std::printf("%d\n", ntohs(address.sin_port));
    std::fflush(stdout);
    std::signal(SIGTERM, [](int) { std::_Exit(0); });
    std::signal(SIGINT, [](int) { std::_Exit(0); });
    while (true) {
        const int client = ::accept(listener, nullptr, nullptr);
        if (client >= 0) {
            relay(client);
        }
    }
}
