#pragma once

namespace roulette::studio {

// Makes SIGINT and SIGTERM quit the Qt event loop of the running application, so the
// studio closes its listeners and its wallet cleanly. Call once, after the application
// object exists.
void quitOnTerminationSignals();

}  // namespace roulette::studio
