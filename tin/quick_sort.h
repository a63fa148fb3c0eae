// The one quicksort of the program's records.
//
// Pivot at the middle, Hoare partition, whole records exchanged, so orders of
// equal keys are the ones the CAD side has always seen. The smaller part is
// sorted first by recursion and the larger one by the loop; the parts are
// disjoint, so the order is the same as with two recursive calls, and the
// depth stays below log2(n) on any input. For the same reason the two parts
// of a large range may be sorted on two cores at once with the same result.
#pragma once

#include "base/two_cores.h"

#include <cstdint>
#include <thread>
#include <utility>

namespace dtm {

// One partition step of lo..hi (lo < hi): afterwards lo..j and i..hi remain
// to be sorted, everything between is in place.
template <class Key, class Exchange>
std::pair<std::int32_t, std::int32_t> quickSortPartition(std::int32_t lo, std::int32_t hi,
                                                         const Key& key, const Exchange& exchange)
{
    std::int32_t i = lo;
    std::int32_t j = hi;
    const auto pivot = key(lo + (hi - lo) / 2);
    do {
        while (key(i) < pivot)
            ++i;
        while (pivot < key(j))
            --j;
        if (i <= j) {
            exchange(i, j);
            ++i;
            --j;
        }
    } while (i <= j);
    return {i, j};
}

// Sorts the positions lo..hi: key(i) gives the key at position i, exchange(i, j)
// swaps two positions.
template <class Key, class Exchange>
void quickSort(std::int32_t lo, std::int32_t hi, const Key& key, const Exchange& exchange)
{
    while (lo < hi) {
        const auto [i, j] = quickSortPartition(lo, hi, key, exchange);
        if (j - lo < hi - i) {
            if (lo < j)
                quickSort(lo, j, key, exchange);
            lo = i;
        } else {
            if (i < hi)
                quickSort(i, hi, key, exchange);
            hi = j;
        }
    }
}

// quickSort, the two parts of the first partition sorted on two threads when
// the range is large and a second core is there; key and exchange must be
// safe to call on disjoint positions at once.
template <class Key, class Exchange>
void quickSortOnTwoCores(std::int32_t lo, std::int32_t hi, const Key& key, const Exchange& exchange)
{
    constexpr std::int32_t kWorthASecondCore = 50000;
    if (hi - lo < kWorthASecondCore || std::thread::hardware_concurrency() < 2) {
        quickSort(lo, hi, key, exchange);
        return;
    }
    const auto [i, j] = quickSortPartition(lo, hi, key, exchange);
    onTwoCores([&, j = j] { quickSort(lo, j, key, exchange); },
               [&, i = i] { quickSort(i, hi, key, exchange); });
}

} // namespace dtm
