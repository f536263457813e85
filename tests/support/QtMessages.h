#pragma once

#include <string>
#include <vector>

namespace roulette::test {

// The Qt message handler of the test binaries (installed by QtTestMain.cpp). Every Qt
// warning, critical or fatal message is printed and recorded; one that arrives while a test
// runs and that no ExpectedQtWarning in scope covers fails that test.

// Warnings recorded since the last call, oldest first; the record is emptied.
[[nodiscard]] std::vector<std::string> takeQtWarnings();

// While it lives, warnings containing `fragment` are recorded but fail no test.
class ExpectedQtWarning {
public:
    explicit ExpectedQtWarning(std::string fragment);
    ExpectedQtWarning(const ExpectedQtWarning&) = delete;
    ExpectedQtWarning& operator=(const ExpectedQtWarning&) = delete;
    ~ExpectedQtWarning();

    // How many warnings it covered so far.
    [[nodiscard]] int seen() const { return count; }
    // For the handler: true, and counted, when `message` holds the fragment.
    bool cover(const std::string& message);

private:
    std::string fragment;
    int count = 0;
};

// Installs the handler; QtTestMain.cpp calls it before the tests run.
void installQtMessageHandler();

}  // namespace roulette::test
