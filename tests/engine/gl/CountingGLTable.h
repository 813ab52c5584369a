#pragma once
// A GL table that records every call the state cache makes, as text lines
// ("Enable 0x0BE2"), so tests can check exactly what reached OpenGL.
#include <string>
#include <vector>

#include "engine/gl/Q7GLTable.h"

namespace countinggl {

std::vector<std::string>& Calls();

// Installs the counting table for the scope of the object and clears the log.
class ScopedCountingTable {
public:
    ScopedCountingTable();
    ~ScopedCountingTable();
};

// Number of logged calls that start with prefix.
int Count(const std::string& prefix);

}  // namespace countinggl
