// The studio helper of the integration tests, built into the end-to-end binary as well.
#include "integration/studio/StudioProcess.cpp"
