/*
 * Finds parsed objects by id, turning an unknown id into an NrbfError, and multiplies an array's
 * dimension lengths into its total element count.
 */
#include "state/NrbfGraph.h"

#include "state/NrbfError.h"

std::int32_t NrbfGraph::ArrayObject::Length() const {
    std::int64_t total = 1;
    for (const auto n : lengths) {
        total *= n;
    }
    return static_cast<std::int32_t>(total); // the reader bounded the product
}

const NrbfGraph::Object& NrbfGraph::At(std::int32_t id) const {
    const auto it = objects.find(id);
    if (it == objects.end()) {
        throw NrbfError("no object with id " + std::to_string(id));
    }
    return it->second;
}
