// A fixed-size block of plain records, zero-filled when allocated.
//
// The store's arrays are sized once per data set, often far beyond what a run
// touches (Linhas holds five segments per point slot). calloc hands large
// blocks over as fresh zero pages from the system, so only the pages a run
// actually writes cost time and memory; a vector would write every byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace dtm {

// Asks Linux to back a large block with 2 MB pages: a million-point run
// writes some 150 MB of fresh memory, and on a virtual machine every 4 kB
// page fault costs microseconds. Elsewhere, or when refused, nothing changes.
inline void adviseHugePages(void* p, std::size_t bytes)
{
#ifdef __linux__
    if (bytes < (std::size_t{4} << 20))
        return;
    const std::size_t page = 2u << 20;
    auto start = (reinterpret_cast<std::uintptr_t>(p) + page - 1) & ~(page - 1);
    auto end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(page - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

template <class T> class ZeroFilledArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "zero bytes must be a valid record");

public:
    ZeroFilledArray() = default;
    // Throws std::bad_alloc when the block cannot be had.
    explicit ZeroFilledArray(std::size_t count)
        : data_(count ? static_cast<T*>(std::calloc(count, sizeof(T))) : nullptr), size_(count)
    {
        if (count && !data_)
            throw std::bad_alloc();
        adviseHugePages(data_, count * sizeof(T));
    }
    ZeroFilledArray(ZeroFilledArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0))
    {
    }
    ZeroFilledArray& operator=(ZeroFilledArray&& other) noexcept
    {
        ZeroFilledArray(std::move(other)).swap(*this);
        return *this;
    }
    ZeroFilledArray(const ZeroFilledArray&) = delete;
    ZeroFilledArray& operator=(const ZeroFilledArray&) = delete;
    ~ZeroFilledArray() { std::free(data_); }

    void swap(ZeroFilledArray& other) noexcept
    {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

private:
    T* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace dtm
