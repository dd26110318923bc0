// ZeroedArray: an array of plain data that starts as all zeros, for the
// engine's large tables (the word tables' indexes, the word memo).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

// An array that starts as all zeros, from calloc, which takes a large one
// from fresh pages that need no clearing. Empty until assigned.
template <class T>
class ZeroedArray {
public:
    // Throws std::bad_alloc when the memory cannot be had.
    void assign_zeros(size_t count) {
        size_ = 0;  // empty, should the memory not be had
        items_.reset(static_cast<T*>(std::calloc(count, sizeof(T))));
        if (items_ == nullptr) throw std::bad_alloc();
        size_ = count;
    }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](size_t i) { return items_[i]; }
    const T& operator[](size_t i) const { return items_[i]; }
    const T* begin() const { return items_.get(); }
    const T* end() const { return items_.get() + size_; }

private:
    struct Free {
        void operator()(T* items) const { std::free(items); }
    };
    std::unique_ptr<T[], Free> items_;
    size_t size_ = 0;
};
