// The one quicksort of the program's records.
//
// Pivot at the middle, Hoare partition, whole records exchanged, so orders of
// equal keys are the ones the CAD side has always seen. The smaller part is
// sorted first by recursion and the larger one by the loop; the parts are
// disjoint, so the order is the same as with two recursive calls, and the
// depth stays below log2(n) on any input.
#pragma once

#include <cstdint>

namespace dtm {

// Sorts the positions lo..hi: key(i) gives the key at position i, exchange(i, j)
// swaps two positions.
template <class Key, class Exchange>
void quickSort(std::int32_t lo, std::int32_t hi, const Key& key, const Exchange& exchange)
{
    while (lo < hi) {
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

} // namespace dtm
