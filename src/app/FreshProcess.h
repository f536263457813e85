#pragma once

namespace roulette {

// Tests and benchmarks only (part of the testing library): puts every process-wide single
// instance back as a new process has it, so no test depends on what an earlier one left.
class FreshProcess {
public:
    FreshProcess() = delete;

    // The registry's built-in defaults, the built-in language and style, empty balance,
    // state and table configuration documents, no balance messenger, INITIALISING, no
    // observation, no remote-log transport, and the trace to standard error only, with no
    // sink, no file and no registered secrets.
    static void reset();
};

}  // namespace roulette
