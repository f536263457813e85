#pragma once

#include <string_view>

namespace roulette {

// What the live video goes through, for whoever follows the screen (the shell connects the
// observer). A video with no report connected reports nothing.
class VideoReport {
public:
    virtual ~VideoReport() = default;

    // A status code of the video connection or its stream, as it is raised.
    virtual void video(std::string_view status) = 0;
};

}  // namespace roulette
