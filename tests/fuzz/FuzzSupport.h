#pragma once

#include "app/FreshProcess.h"
#include "platform/DocumentLoader.h"
#include "utilities/Debug.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

namespace roulette::fuzz {

// The fuzzer's bytes as the text a transport would hand over.
inline std::string text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Stops the run with `what` when `holds` is false: a broken promise of a reader is a finding
// like a crash, and libFuzzer keeps the input that broke it.
inline void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// Every element below `root`, in document order, as the lookups of the readers would meet
// them. The walk climbs back through parent links, so a document nested any depth takes no
// stack of the fuzzer's own.
inline void forEachElement(const pugi::xml_node& root, const std::function<void(const pugi::xml_node&)>& visit) {
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() == pugi::node_element) {
            visit(node);
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (!node.next_sibling() && node.parent() != root) {
            node = node.parent();
        }
        node = node.next_sibling();
    }
}

// The trace goes nowhere while fuzzing; a sink still runs every line through the redaction.
inline void quietTrace(std::function<void(const std::string&)> sink = [](const std::string&) {}) {
    Debug::setStandardErrorEnabled(false);
    Debug::setSink(std::move(sink));
}

// Hands `read` the fuzzer's bytes as a document the loader accepts, on a fresh process with
// the trace quiet; a text the loader refuses reads nothing.
template <typename Read>
int readDocument(const std::uint8_t* data, std::size_t size, Read read) {
    FreshProcess fresh;
    quietTrace();
    pugi::xml_document document;
    if (parseXml(document, text(data, size))) {
        read(document);
    }
    return 0;
}

}  // namespace roulette::fuzz
