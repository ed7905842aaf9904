#pragma once
// Independent pieces of work spread over the machine's cores.
#include <cstddef>
#include <functional>

namespace os {

// Calls work(i) for every i in [0, count), on up to one thread per core (the calling thread is one of them), and
// returns when every call has returned. The calls must not depend on each other's order. What they log comes out
// after the last one has returned, in index order.
void forEachInParallel(size_t count, const std::function<void(size_t)>& work);

}  // namespace os
