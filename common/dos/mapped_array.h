// A growable array of plain values. Past its first 64 KB it stands in pages
// of its own and grows by moving them to a larger place (mremap), never by
// copying them, and only the pages written count in the process's memory: a
// large folder's listing costs what it holds, however it grew, with no
// second copy while it grows. A small one stays on the heap.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace vtl::dos::detail {

template <typename T>
class MappedArray {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    MappedArray() = default;
    MappedArray(const MappedArray& other) { Append(other.data_, other.size_); }
    MappedArray(MappedArray&& other) noexcept { Swap(other); }
    MappedArray& operator=(MappedArray other) noexcept {
        Swap(other);
        return *this;
    }
    ~MappedArray() { Release(); }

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
    // The bytes of the pages held.
    std::size_t Bytes() const { return bytes_; }

    void push_back(const T& value) {
        if (size_ == capacity_) Reserve(size_ + 1);
        data_[size_++] = value;
    }
    // Room for `count` more values at the end, counted as held; returns the first.
    T* Extend(std::size_t count) {
        Reserve(size_ + count);
        T* at = data_ + size_;
        size_ += count;
        return at;
    }
    void Append(const T* values, std::size_t count) {
        if (count != 0) std::memcpy(Extend(count), values, count * sizeof(T));
    }
    void Truncate(std::size_t count) {
        if (count < size_) size_ = count;
    }

    // Room for `count` values. Mapped pages grow twice over at a time,
    // which costs only address space: a page counts once it is written.
    void Reserve(std::size_t count) {
        if (count <= capacity_) return;
        std::size_t bytes = bytes_ == 0 ? kFirstBytes : bytes_;
        while (bytes / sizeof(T) < count) bytes *= 2;
        void* at = nullptr;
        if (bytes < kMappedFrom) {
            at = std::realloc(data_, bytes);
            if (at == nullptr) throw std::bad_alloc();
        } else if (!mapped_) {
            at = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (at == MAP_FAILED) throw std::bad_alloc();
            if (size_ != 0) std::memcpy(at, data_, size_ * sizeof(T));
            std::free(data_);
            mapped_ = true;
        } else {
            at = mremap(data_, bytes_, bytes, MREMAP_MAYMOVE);
            if (at == MAP_FAILED) throw std::bad_alloc();
        }
        data_ = static_cast<T*>(at);
        bytes_ = bytes;
        capacity_ = bytes / sizeof(T);
    }
    // Gives back the room beyond the values held (mapped: the pages).
    void Shrink() {
        std::size_t bytes = size_ * sizeof(T);
        if (mapped_) bytes = (bytes + kPage - 1) / kPage * kPage;
        if (bytes >= bytes_) return;
        if (bytes == 0) {
            Release();
            data_ = nullptr;
            mapped_ = false;
        } else {
            void* at = mapped_ ? mremap(data_, bytes_, bytes, 0) : std::realloc(data_, bytes);
            if (at == MAP_FAILED || at == nullptr) return;  // the room simply stays
            data_ = static_cast<T*>(at);
        }
        bytes_ = bytes;
        capacity_ = bytes / sizeof(T);
    }

  private:
    static constexpr std::size_t kPage = 4096;
    static constexpr std::size_t kFirstBytes = 256;
    static constexpr std::size_t kMappedFrom = 64 * 1024;

    void Release() {
        if (data_ == nullptr) return;
        if (mapped_) {
            munmap(data_, bytes_);
        } else {
            std::free(data_);
        }
    }

    void Swap(MappedArray& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        std::swap(bytes_, other.bytes_);
        std::swap(mapped_, other.mapped_);
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t bytes_ = 0;
    bool mapped_ = false;
};

}  // namespace vtl::dos::detail
