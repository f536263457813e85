#pragma once

namespace roulette {

// Tests and benchmarks only (part of the testing library): every process-wide single
// instance as a new process has it, when made and again when destroyed. A fixture holds one
// as its first member, so its other members start on a fresh process and whatever they
// leave behind is gone before the next test.
class FreshProcess {
public:
    FreshProcess() { reset(); }
    ~FreshProcess() { reset(); }
    FreshProcess(const FreshProcess&) = delete;
    FreshProcess& operator=(const FreshProcess&) = delete;

    // The registry's built-in defaults, the built-in language and style, empty balance,
    // state and table configuration documents, no balance messenger, INITIALISING, no
    // observation, no remote-log transport, and the trace to standard error only, with no
    // sink, no file and no registered secrets.
    static void reset();
};

}  // namespace roulette
