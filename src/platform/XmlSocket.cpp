#include "platform/XmlSocket.h"

#include <cstring>
#include <vector>

namespace roulette {

ZeroByteFramer::Result ZeroByteFramer::feed(const char* data, std::size_t size,
                                            const std::function<void(std::string)>& message) {
    // The buffer is brought up to date before any message is handed out, so a receiver may
    // clear or drop the framer from inside the callback.
    std::vector<std::string> complete;
    Result result = Result::Ok;
    std::size_t start = 0;
    while (start < size) {
        const void* zero = std::memchr(data + start, '\0', size - start);
        const std::size_t end = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - data) : size;
        if (pending.size() + (end - start) > maxBytes) {
            pending.clear();
            result = Result::Overflow;
            break;
        }
        pending.append(data + start, end - start);
        if (!zero) {
            break;
        }
        complete.push_back(std::move(pending));
        pending.clear();
        start = end + 1;
    }
    for (auto& text : complete) {
        message(std::move(text));
    }
    return result;
}

}  // namespace roulette
