#pragma once

#include "media/VideoReport.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace roulette::test {

// Every status code the video manager raised, in order.
class RecordedVideoCodes : public VideoReport {
public:
    void video(std::string_view status) override { codes.emplace_back(status); }
    [[nodiscard]] bool saw(std::string_view code) const {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }
    std::vector<std::string> codes;
};

}  // namespace roulette::test
